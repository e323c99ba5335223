// The line API over the phone's line service: arguments checked, handles mapped to the
// service's numbers, records filled by the two-step size protocol.
#include <cstddef>

#include "platform/telephony/line_handles.h"
#include "platform/telephony/line_service.h"
#include "platform/telephony/variable_record.h"
#include "tapi.h"

// Fields are written by their byte offset into a record the application laid out, so a change in
// the structure's layout would put values in the wrong places.
static_assert(sizeof(LINEDEVCAPS) == 292, "LINEDEVCAPS has the phone's layout");
static_assert(offsetof(LINEDEVCAPS, dwLineNameOffset) == 36);

namespace {

using platform::LineService;

// The fixed part of LINEDEVCAPS that a caller of each version knows at least.
constexpr DWORD kDevCapsSize14 = offsetof(LINEDEVCAPS, dwSettableDevStatus);
constexpr DWORD kDevCapsSize20 = offsetof(LINEDEVCAPS, PermanentLineGuid);

using platform::LineAppHandle;
using platform::LineAppId;

LONG Start(LPHLINEAPP lphLineApp, LINECALLBACK callback, bool withEvent, LPDWORD lpdwNumDevs,
           HANDLE& event) {
    platform::LineApplication::Callback deliver;
    // An empty `deliver` is what makes the service choose an event for the application.
    if (!withEvent) {
        deliver = [callback](const platform::LineMessage& m) {
            callback(m.device, m.message, m.instance, m.param1, m.param2, m.param3);
        };
    }
    DWORD app = 0;
    DWORD devices = 0;
    const LONG result = LineService::Instance().Initialize(deliver, app, devices, event);
    // The caller's outputs are written only on success.
    if (result != 0) return result;
    *lphLineApp = LineAppHandle(app);
    *lpdwNumDevs = devices;
    return 0;
}

}  // namespace

LONG lineInitialize(LPHLINEAPP lphLineApp, HINSTANCE, LINECALLBACK lpfnCallback, LPCWSTR,
                    LPDWORD lpdwNumDevs) {
    if (lphLineApp == nullptr || lpfnCallback == nullptr || lpdwNumDevs == nullptr)
        return LINEERR_INVALPOINTER;
    HANDLE event = nullptr;
    return Start(lphLineApp, lpfnCallback, false, lpdwNumDevs, event);
}

LONG lineInitializeEx(LPHLINEAPP lphLineApp, HINSTANCE, LINECALLBACK lpfnCallback, LPCWSTR,
                      LPDWORD lpdwNumDevs, LPDWORD lpdwAPIVersion,
                      LPLINEINITIALIZEEXPARAMS lpLineInitializeExParams) {
    if (lphLineApp == nullptr || lpdwNumDevs == nullptr || lpdwAPIVersion == nullptr)
        return LINEERR_INVALPOINTER;
    // The version is both input and output: a caller gives what it asks for and gets the highest
    // one known, the last in the ascending list. One that asks for 0x00030000 gets 0x00020000
    // back.
    const auto& versions = LineService::ApiVersions();
    // The extended start came with version 2.0.
    if (*lpdwAPIVersion < 0x00020000) return LINEERR_INCOMPATIBLEAPIVERSION;
    // Without parameters the messages come by callback, as they do with the hidden window option.
    DWORD options = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    if (lpLineInitializeExParams != nullptr) {
        // The size must be known to cover the phone's fields before dwOptions is read or the
        // results are written.
        if (lpLineInitializeExParams->dwTotalSize < LINEINITIALIZEEXPARAMS_PHONE_SIZE)
            return LINEERR_STRUCTTOOSMALL;
        options = lpLineInitializeExParams->dwOptions;
    }
    if (options != LINEINITIALIZEEXOPTION_USEHIDDENWINDOW &&
        options != LINEINITIALIZEEXOPTION_USEEVENT)
        return LINEERR_INVALPARAM;  // the phone has no completion ports
    const bool withEvent = options == LINEINITIALIZEEXOPTION_USEEVENT;
    // Start wraps the pointer in a lambda, which makes a callback that is not empty, so the
    // service could not notice a null pointer; it has to be caught here. With an event the pointer
    // is not used.
    if (!withEvent && lpfnCallback == nullptr) return LINEERR_INVALPOINTER;
    HANDLE event = nullptr;
    const LONG result = Start(lphLineApp, lpfnCallback, withEvent, lpdwNumDevs, event);
    if (result != 0) return result;
    *lpdwAPIVersion = versions.back();
    if (lpLineInitializeExParams != nullptr) {
        lpLineInitializeExParams->dwNeededSize = LINEINITIALIZEEXPARAMS_PHONE_SIZE;
        lpLineInitializeExParams->dwUsedSize = LINEINITIALIZEEXPARAMS_PHONE_SIZE;
        // In callback mode hEvent keeps the caller's value.
        if (withEvent) lpLineInitializeExParams->hEvent = event;
    }
    return 0;
}

LONG lineShutdown(HLINEAPP hLineApp) {
    // A null handle becomes number 0, and applications are numbered from 0x100, so the service
    // answers LINEERR_INVALAPPHANDLE.
    return LineService::Instance().Shutdown(LineAppId(hLineApp));
}

LONG lineGetMessage(HLINEAPP hLineApp, LPLINEMESSAGE lpMessage, DWORD dwTimeout) {
    if (lpMessage == nullptr) return LINEERR_INVALPOINTER;
    platform::LineMessage message;
    // The message goes to a local first, so a timeout or error leaves the caller's record as it
    // was.
    const LONG result = LineService::Instance().Fetch(LineAppId(hLineApp), dwTimeout, message);
    if (result != 0) return result;
    // A line's number in the service is also its handle, so for a line's own messages hDevice
    // matches the HLINE from lineOpen; it is 0 in a LINE_REPLY.
    lpMessage->hDevice = message.device;
    lpMessage->dwMessageID = message.message;
    lpMessage->dwCallbackInstance = message.instance;
    lpMessage->dwParam1 = message.param1;
    lpMessage->dwParam2 = message.param2;
    lpMessage->dwParam3 = message.param3;
    return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                             DWORD dwAPIHighVersion, LPDWORD lpdwAPIVersion,
                             LPLINEEXTENSIONID lpExtensionID) {
    if (lpdwAPIVersion == nullptr || lpExtensionID == nullptr) return LINEERR_INVALPOINTER;
    DWORD version = 0;
    const LONG result = LineService::Instance().NegotiateApiVersion(
        LineAppId(hLineApp), dwDeviceID, dwAPILowVersion, dwAPIHighVersion, version);
    if (result != 0) return result;
    *lpdwAPIVersion = version;
    // The cellular extension is negotiated on its own (lineNegotiateExtVersion).
    *lpExtensionID = LINEEXTENSIONID{};
    return 0;
}

LONG lineNegotiateExtVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion,
                             DWORD dwExtLowVersion, DWORD dwExtHighVersion,
                             LPDWORD lpdwExtVersion) {
    if (lpdwExtVersion == nullptr) return LINEERR_INVALPOINTER;
    DWORD version = 0;
    // The API version must already be one the device supports; otherwise the extension range is
    // not looked at.
    const LONG result = LineService::Instance().NegotiateExtVersion(
        LineAppId(hLineApp), dwDeviceID, dwAPIVersion, dwExtLowVersion, dwExtHighVersion, version);
    if (result != 0) return result;
    *lpdwExtVersion = version;
    return 0;
}

LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                    LPLINEDEVCAPS lpLineDevCaps) {
    if (lpLineDevCaps == nullptr) return LINEERR_INVALPOINTER;
    platform::LineDeviceFacts facts;
    const LONG result = LineService::Instance().GetDevCaps(LineAppId(hLineApp), dwDeviceID,
                                                           dwAPIVersion, dwExtVersion, facts);
    if (result != 0) return result;
    // Chosen after the service has accepted the version: 0x00010003 and 0x00010004 take the
    // shorter minimum, 0x00020000 the longer.
    const DWORD least = dwAPIVersion < 0x00020000 ? kDevCapsSize14 : kDevCapsSize20;
    if (lpLineDevCaps->dwTotalSize < least) return LINEERR_STRUCTTOOSMALL;

    // Built at full size whatever the version; CopyTo then cuts it to the caller's buffer.
    platform::VariableRecord record(sizeof(LINEDEVCAPS));
    // Texts follow the fixed part in the order they are added. The provider text has 12
    // characters, so with its NUL it takes 26 bytes, padded to 28: it starts at 292 and a name
    // that is not empty at 320.
    record.AddText(offsetof(LINEDEVCAPS, dwProviderInfoSize),
                   offsetof(LINEDEVCAPS, dwProviderInfoOffset), facts.providerInfo);
    record.AddText(offsetof(LINEDEVCAPS, dwLineNameSize), offsetof(LINEDEVCAPS, dwLineNameOffset),
                   facts.name);
    record.SetDword(offsetof(LINEDEVCAPS, dwPermanentLineID), facts.index);
    record.SetDword(offsetof(LINEDEVCAPS, dwStringFormat), STRINGFORMAT_UNICODE);
    record.SetDword(offsetof(LINEDEVCAPS, dwAddressModes), LINEADDRESSMODE_ADDRESSID);
    record.SetDword(offsetof(LINEDEVCAPS, dwNumAddresses), 1);
    record.SetDword(offsetof(LINEDEVCAPS, dwBearerModes),
                    LINEBEARERMODE_VOICE | LINEBEARERMODE_DATA);
    record.SetDword(offsetof(LINEDEVCAPS, dwMaxRate), 9600);
    record.SetDword(offsetof(LINEDEVCAPS, dwMediaModes), facts.mediaModes);
    record.SetDword(offsetof(LINEDEVCAPS, dwMaxNumActiveCalls), 1);
    record.SetDword(offsetof(LINEDEVCAPS, dwLineFeatures), LINEFEATURE_MAKECALL);
    // A buffer that is too small for the texts still gives 0; the caller sees dwNeededSize above
    // dwTotalSize and can call again with more room.
    record.CopyTo(lpLineDevCaps);
    return 0;
}

LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, LPHLINE lphLine, DWORD dwAPIVersion,
              DWORD dwExtVersion, DWORD_PTR dwCallbackInstance, DWORD dwPrivileges,
              DWORD dwMediaModes, const LINECALLPARAMS*) {
    if (lphLine == nullptr) return LINEERR_INVALPOINTER;
    DWORD line = 0;
    // dwCallbackInstance is kept with the line and comes back in its messages. The call parameters
    // are not used.
    const LONG result =
        LineService::Instance().Open(LineAppId(hLineApp), dwDeviceID, dwAPIVersion, dwExtVersion,
                                     dwCallbackInstance, dwPrivileges, dwMediaModes, line);
    if (result != 0) return result;
    *lphLine = platform::LineHandle(line);
    return 0;
}

// Lines are numbered from 0x40000000, so a null handle, which becomes number 0, is refused with
// LINEERR_INVALLINEHANDLE.
LONG lineClose(HLINE hLine) { return LineService::Instance().Close(platform::LineId(hLine)); }
