// The telephony line API: line applications, line devices and their capabilities, open
// lines and the messages the phone sends about them. The cellular extensions (the radio,
// network registration, the handset's identity) are in extapi.h.
#pragma once

#include "wintypes.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};
#endif

struct HLINEAPP__ {
    int unused;
};
using HLINEAPP = HLINEAPP__*;
using LPHLINEAPP = HLINEAPP*;
struct HLINE__ {
    int unused;
};
using HLINE = HLINE__*;
using LPHLINE = HLINE*;

// Results: 0 for success; a positive number is the id of a request that completes later
// with LINE_REPLY; the errors are negative.
#define LINEERR_ALLOCATED static_cast<LONG>(0x80000001u)
#define LINEERR_BADDEVICEID static_cast<LONG>(0x80000002u)
#define LINEERR_INCOMPATIBLEAPIVERSION static_cast<LONG>(0x8000000Cu)
#define LINEERR_INCOMPATIBLEEXTVERSION static_cast<LONG>(0x8000000Du)
#define LINEERR_INVALAPPHANDLE static_cast<LONG>(0x80000014u)
#define LINEERR_INVALAPPNAME static_cast<LONG>(0x80000015u)
#define LINEERR_INVALLINEHANDLE static_cast<LONG>(0x8000002Bu)
#define LINEERR_INVALMEDIAMODE static_cast<LONG>(0x8000002Fu)
#define LINEERR_INVALPARAM static_cast<LONG>(0x80000032u)
#define LINEERR_INVALPOINTER static_cast<LONG>(0x80000035u)
#define LINEERR_INVALPRIVSELECT static_cast<LONG>(0x80000036u)
#define LINEERR_NOMEM static_cast<LONG>(0x80000044u)
#define LINEERR_OPERATIONFAILED static_cast<LONG>(0x80000048u)
#define LINEERR_OPERATIONUNAVAIL static_cast<LONG>(0x80000049u)
#define LINEERR_RESOURCEUNAVAIL static_cast<LONG>(0x8000004Bu)
#define LINEERR_STRUCTTOOSMALL static_cast<LONG>(0x8000004Du)
#define LINEERR_UNINITIALIZED static_cast<LONG>(0x80000050u)

// Messages to a line application (dwMessage of the callback, dwMessageID of LINEMESSAGE).
#define LINE_CLOSE 3u
#define LINE_DEVSPECIFIC 4u
#define LINE_LINEDEVSTATE 8u
#define LINE_REPLY 12u

#define LINECALLPRIVILEGE_NONE 0x00000001u
#define LINECALLPRIVILEGE_MONITOR 0x00000002u
#define LINECALLPRIVILEGE_OWNER 0x00000004u

#define LINEMEDIAMODE_UNKNOWN 0x00000002u
#define LINEMEDIAMODE_INTERACTIVEVOICE 0x00000004u
#define LINEMEDIAMODE_AUTOMATEDVOICE 0x00000008u
#define LINEMEDIAMODE_DATAMODEM 0x00000010u

#define LINEBEARERMODE_VOICE 0x00000001u
#define LINEBEARERMODE_DATA 0x00000010u
#define LINEADDRESSMODE_ADDRESSID 0x00000001u
#define LINEFEATURE_MAKECALL 0x00000008u
#define STRINGFORMAT_UNICODE 0x00000003u

#define LINEMAPPER 0xFFFFFFFFu

// How a line application receives its messages (LINEINITIALIZEEXPARAMS.dwOptions).
#define LINEINITIALIZEEXOPTION_USEHIDDENWINDOW 0x00000001u
#define LINEINITIALIZEEXOPTION_USEEVENT 0x00000002u
#define LINEINITIALIZEEXOPTION_USECOMPLETIONPORT 0x00000003u

// Called for each message of a line application started with a callback, on a thread the
// line API keeps for that application, one message after the other, until lineShutdown.
using LINECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwInstance,
                              DWORD_PTR dwParam1, DWORD_PTR dwParam2, DWORD_PTR dwParam3);

struct LINEEXTENSIONID {
    DWORD dwExtensionID0 = 0;
    DWORD dwExtensionID1 = 0;
    DWORD dwExtensionID2 = 0;
    DWORD dwExtensionID3 = 0;
};
using LPLINEEXTENSIONID = LINEEXTENSIONID*;

struct LINEDIALPARAMS {
    DWORD dwDialPause = 0;
    DWORD dwDialSpeed = 0;
    DWORD dwDigitDuration = 0;
    DWORD dwWaitForDialtone = 0;
};

// A record of variable size: the caller sets dwTotalSize to the size of its buffer; the
// line API reports in dwNeededSize what the whole record takes and fills the texts (each at
// its offset from the record's start, UTF-16 with a NUL, sizes in bytes) only when the
// buffer holds them all. Otherwise only the fixed part is filled, with the sizes 0.
struct LINEDEVCAPS {
    DWORD dwTotalSize = 0;
    DWORD dwNeededSize = 0;
    DWORD dwUsedSize = 0;
    DWORD dwProviderInfoSize = 0;
    DWORD dwProviderInfoOffset = 0;
    DWORD dwSwitchInfoSize = 0;
    DWORD dwSwitchInfoOffset = 0;
    DWORD dwPermanentLineID = 0;
    DWORD dwLineNameSize = 0;
    DWORD dwLineNameOffset = 0;
    DWORD dwStringFormat = 0;
    DWORD dwAddressModes = 0;
    DWORD dwNumAddresses = 0;
    DWORD dwBearerModes = 0;
    DWORD dwMaxRate = 0;
    DWORD dwMediaModes = 0;
    DWORD dwGenerateToneModes = 0;
    DWORD dwGenerateToneMaxNumFreq = 0;
    DWORD dwGenerateDigitModes = 0;
    DWORD dwMonitorToneMaxNumFreq = 0;
    DWORD dwMonitorToneMaxNumEntries = 0;
    DWORD dwMonitorDigitModes = 0;
    DWORD dwGatherDigitsMinTimeout = 0;
    DWORD dwGatherDigitsMaxTimeout = 0;
    DWORD dwMedCtlDigitMaxListSize = 0;
    DWORD dwMedCtlMediaMaxListSize = 0;
    DWORD dwMedCtlToneMaxListSize = 0;
    DWORD dwMedCtlCallStateMaxListSize = 0;
    DWORD dwDevCapFlags = 0;
    DWORD dwMaxNumActiveCalls = 0;
    DWORD dwAnswerMode = 0;
    DWORD dwRingModes = 0;
    DWORD dwLineStates = 0;
    DWORD dwUUIAcceptSize = 0;
    DWORD dwUUIAnswerSize = 0;
    DWORD dwUUIMakeCallSize = 0;
    DWORD dwUUIDropSize = 0;
    DWORD dwUUISendUserUserInfoSize = 0;
    DWORD dwUUICallInfoSize = 0;
    LINEDIALPARAMS MinDialParams;
    LINEDIALPARAMS MaxDialParams;
    LINEDIALPARAMS DefaultDialParams;
    DWORD dwNumTerminals = 0;
    DWORD dwTerminalCapsSize = 0;
    DWORD dwTerminalCapsOffset = 0;
    DWORD dwTerminalTextEntrySize = 0;
    DWORD dwTerminalTextSize = 0;
    DWORD dwTerminalTextOffset = 0;
    DWORD dwDevSpecificSize = 0;
    DWORD dwDevSpecificOffset = 0;
    DWORD dwLineFeatures = 0;
    DWORD dwSettableDevStatus = 0;
    DWORD dwDeviceClassesSize = 0;
    DWORD dwDeviceClassesOffset = 0;
    GUID PermanentLineGuid;
    DWORD dwAddressTypes = 0;
    GUID ProtocolGuid;
    DWORD dwAvailableTracking = 0;
};
using LPLINEDEVCAPS = LINEDEVCAPS*;

// dwTotalSize is 24 on the phone, whose handles have 32 bits; the size of this structure
// here is accepted as well.
struct LINEINITIALIZEEXPARAMS {
    DWORD dwTotalSize = 0;
    DWORD dwNeededSize = 0;
    DWORD dwUsedSize = 0;
    DWORD dwOptions = 0;
    HANDLE hEvent = nullptr;  // out, with LINEINITIALIZEEXOPTION_USEEVENT
    DWORD dwCompletionKey = 0;
};
using LPLINEINITIALIZEEXPARAMS = LINEINITIALIZEEXPARAMS*;
#define LINEINITIALIZEEXPARAMS_PHONE_SIZE 24u

struct LINEMESSAGE {
    DWORD hDevice = 0;
    DWORD dwMessageID = 0;
    DWORD_PTR dwCallbackInstance = 0;
    DWORD_PTR dwParam1 = 0;
    DWORD_PTR dwParam2 = 0;
    DWORD_PTR dwParam3 = 0;
};
using LPLINEMESSAGE = LINEMESSAGE*;

// Call parameters of lineOpen; the phone's lines take none.
struct LINECALLPARAMS;
using LPLINECALLPARAMS = LINECALLPARAMS*;

// Starts a line application that receives its messages through lpfnCallback (required).
// *lpdwNumDevs is the number of line devices.
LONG lineInitialize(LPHLINEAPP lphLineApp, HINSTANCE hInstance, LINECALLBACK lpfnCallback,
                    LPCWSTR lpszAppName, LPDWORD lpdwNumDevs);
// The same with a choice of how messages arrive (a callback, or an event that is set while
// messages wait for lineGetMessage). *lpdwAPIVersion is the highest version the caller
// knows, at least 2.0; it comes back as the highest the line API knows. Without
// parameters the callback is used.
LONG lineInitializeEx(LPHLINEAPP lphLineApp, HINSTANCE hInstance, LINECALLBACK lpfnCallback,
                      LPCWSTR lpszFriendlyAppName, LPDWORD lpdwNumDevs, LPDWORD lpdwAPIVersion,
                      LPLINEINITIALIZEEXPARAMS lpLineInitializeExParams);
// Closes every line the application has open and ends it.
LONG lineShutdown(HLINEAPP hLineApp);
// The next message of an application started with an event; waits up to dwTimeout ms.
LONG lineGetMessage(HLINEAPP hLineApp, LPLINEMESSAGE lpMessage, DWORD dwTimeout);

// The highest version in the given range that the device supports.
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                             DWORD dwAPIHighVersion, LPDWORD lpdwAPIVersion,
                             LPLINEEXTENSIONID lpExtensionID);
LONG lineNegotiateExtVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion,
                             DWORD dwExtLowVersion, DWORD dwExtHighVersion, LPDWORD lpdwExtVersion);
LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                    LPLINEDEVCAPS lpLineDevCaps);

LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, LPHLINE lphLine, DWORD dwAPIVersion,
              DWORD dwExtVersion, DWORD_PTR dwCallbackInstance, DWORD dwPrivileges,
              DWORD dwMediaModes, const LINECALLPARAMS* lpCallParams);
LONG lineClose(HLINE hLine);
