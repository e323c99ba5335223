// The cellular extensions of the line API over the phone's line service.
#include <cstddef>

#include "extapi.h"
#include "platform/telephony/line_handles.h"
#include "platform/telephony/line_service.h"
#include "platform/telephony/variable_record.h"

// The offsets of this structure's fields are used below to fill the caller's memory, so a change
// of size would break programs built for the phone's layout.
static_assert(sizeof(LINEGENERALINFO) == 52, "LINEGENERALINFO has the phone's layout");

namespace {

using platform::LineId;
using platform::LineService;

}  // namespace

LONG lineGetEquipmentState(HLINE hLine, LPDWORD lpdwState, LPDWORD lpdwRadioSupport) {
    if (lpdwState == nullptr || lpdwRadioSupport == nullptr) return LINEERR_INVALPOINTER;
    // The service fills locals first, and both are copied out only on success; after an error the
    // caller's variables are unchanged.
    DWORD state = 0;
    DWORD support = 0;
    const LONG result = LineService::Instance().GetEquipmentState(LineId(hLine), state, support);
    if (result != 0) return result;
    *lpdwState = state;
    *lpdwRadioSupport = support;
    return 0;
}

LONG lineSetEquipmentState(HLINE hLine, DWORD dwState) {
    return LineService::Instance().SetEquipmentState(LineId(hLine), dwState);
}

// The operator's name itself is not passed on, only whether one was given; null and an empty
// string both count as none. The last parameter is ignored.
LONG lineRegister(HLINE hLine, DWORD dwRegisterMode, LPCWSTR lpszOperator, DWORD) {
    return LineService::Instance().Register(LineId(hLine), dwRegisterMode,
                                            lpszOperator != nullptr && lpszOperator[0] != 0);
}

LONG lineGetRegisterStatus(HLINE hLine, LPDWORD lpdwRegStatus) {
    if (lpdwRegStatus == nullptr) return LINEERR_INVALPOINTER;
    DWORD status = 0;
    const LONG result = LineService::Instance().GetRegisterStatus(LineId(hLine), status);
    if (result != 0) return result;
    *lpdwRegStatus = status;
    return 0;
}

LONG lineGetGeneralInfo(HLINE hLine, LPLINEGENERALINFO lpLineGeneralInfo) {
    if (lpLineGeneralInfo == nullptr) return LINEERR_INVALPOINTER;
    // The caller sets `dwTotalSize` before the call. It must cover at least the fixed 52 bytes,
    // and a smaller value is refused before anything is written.
    if (lpLineGeneralInfo->dwTotalSize < sizeof(LINEGENERALINFO)) return LINEERR_STRUCTTOOSMALL;
    platform::RadioIdentity identity;
    // The identity is fetched before the record is built, so an error here leaves the caller's
    // buffer untouched.
    const LONG result = LineService::Instance().GetGeneralInfo(LineId(hLine), identity);
    if (result != 0) return result;
    // The record starts as the fixed structure, and each AddText call names the two fields, size
    // and offset, that describe its text.
    platform::VariableRecord record(sizeof(LINEGENERALINFO));
    record.AddText(offsetof(LINEGENERALINFO, dwManufacturerSize),
                   offsetof(LINEGENERALINFO, dwManufacturerOffset), identity.manufacturer);
    record.AddText(offsetof(LINEGENERALINFO, dwModelSize), offsetof(LINEGENERALINFO, dwModelOffset),
                   identity.model);
    record.AddText(offsetof(LINEGENERALINFO, dwRevisionSize),
                   offsetof(LINEGENERALINFO, dwRevisionOffset), identity.revision);
    record.AddText(offsetof(LINEGENERALINFO, dwSerialNumberSize),
                   offsetof(LINEGENERALINFO, dwSerialNumberOffset), identity.serialNumber);
    record.AddText(offsetof(LINEGENERALINFO, dwSubscriberNumberSize),
                   offsetof(LINEGENERALINFO, dwSubscriberNumberOffset), identity.subscriberNumber);
    // From here the result is 0 whatever room the buffer has for the texts; only one too small for
    // the fixed part is an error.
    record.CopyTo(lpLineGeneralInfo);
    return 0;
}
