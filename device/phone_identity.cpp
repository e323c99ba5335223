#include "device/phone_identity.h"

#include <stdlib.h>

#include "extapi.h"
#include "tapi.h"

// Only version 2.0 of the line API is asked for, and of the cellular extensions.
#define IDENTITY_API_VERSION 0x00020000
#define IDENTITY_EXT_VERSION 0x00020000

// The fixed parts of the records as the phone lays them out.
#define DEVCAPS_FIXED_SIZE 292
#define GENERALINFO_FIXED_SIZE 52

// A variable-size record of at least dwFixedSize bytes, dwNeededSize as a first read
// reported it; NULL when that size is not believable or the memory is not there.
static void* AllocRecord(DWORD dwNeededSize, DWORD dwFixedSize) {
    if (dwNeededSize < dwFixedSize) return NULL;
    DWORD* pRecord = (DWORD*)calloc(1, dwNeededSize);
    if (pRecord != NULL) pRecord[0] = dwNeededSize;  // dwTotalSize
    return pRecord;
}

// Copies the string of dwSize bytes at dwOffset of a record of dwRecordSize bytes into
// pszOut (MAX_PATH characters): up to its NUL, the end of its field or MAX_PATH - 1
// characters, whichever comes first. A field that lies outside the record copies nothing.
static void CopyRecordString(const void* pRecord, DWORD dwRecordSize, DWORD dwOffset, DWORD dwSize,
                             LPWSTR pszOut) {
    if (dwOffset > dwRecordSize || dwSize > dwRecordSize - dwOffset) return;
    const WCHAR* pszField = (const WCHAR*)((const BYTE*)pRecord + dwOffset);
    DWORD cchField = dwSize / sizeof(WCHAR);
    DWORD i = 0;
    while (i < cchField && i < MAX_PATH - 1 && pszField[i] != 0) {
        pszOut[i] = pszField[i];
        i++;
    }
    pszOut[i] = 0;
}

// A serial number as the radio gives it may end in a line break and further text, and
// may be written in groups with dashes; the dashes stand for zeros.
static void CleanSerialNumber(LPWSTR pszImei) {
    for (int i = 0; pszImei[i] != 0; i++) {
        if (pszImei[i] == '\r' || pszImei[i] == '\n') {
            pszImei[i] = 0;
            break;
        }
        if (pszImei[i] == '-') pszImei[i] = '0';
    }
}

int FindLineDevice(HLINEAPP hLineApp, DWORD dwNumDevs, DWORD dwLowVersion, DWORD dwHighVersion,
                   LPCWSTR pszName) {
    int nDevice = -1;
    for (DWORD i = 0; i < dwNumDevs; i++) {
        DWORD dwVersion = 0;
        LINEEXTENSIONID extensionId;
        if (lineNegotiateAPIVersion(hLineApp, i, dwLowVersion, dwHighVersion, &dwVersion,
                                    &extensionId) != 0)
            continue;

        LINEDEVCAPS caps;
        caps.dwTotalSize = DEVCAPS_FIXED_SIZE;
        if (lineGetDevCaps(hLineApp, i, dwVersion, 0, &caps) != 0) continue;

        LINEDEVCAPS* pCaps = (LINEDEVCAPS*)AllocRecord(caps.dwNeededSize, DEVCAPS_FIXED_SIZE);
        if (pCaps == NULL) continue;
        if (lineGetDevCaps(hLineApp, i, dwVersion, 0, pCaps) == 0) {
            WCHAR szLineName[MAX_PATH] = {0};
            CopyRecordString(pCaps, caps.dwNeededSize, pCaps->dwLineNameOffset,
                             pCaps->dwLineNameSize, szLineName);
            if (pCaps->dwLineNameSize > 0 && lstrcmpW(szLineName, pszName) == 0) nDevice = (int)i;
        }
        free(pCaps);
    }
    return nDevice;
}

int GetPhoneIdentity(LPWSTR pszImei, LPWSTR pszImsi) {
    HLINEAPP hLineApp = NULL;
    HLINE hLine = NULL;
    int nResult = 0;

    DWORD dwNumDevs = 0;
    DWORD dwVersion = IDENTITY_API_VERSION;
    LINEINITIALIZEEXPARAMS params;
    params.dwTotalSize = LINEINITIALIZEEXPARAMS_PHONE_SIZE;
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    if (lineInitializeEx(&hLineApp, NULL, NULL, TEXT("ImeiApp"), &dwNumDevs, &dwVersion, &params) !=
        0)
        return 0;

    int nDevice = FindLineDevice(hLineApp, dwNumDevs, IDENTITY_API_VERSION, IDENTITY_API_VERSION,
                                 CELLULAR_LINE_NAME);
    if (nDevice != -1 &&
        lineOpen(hLineApp, (DWORD)nDevice, &hLine, dwVersion, 0, 0, LINECALLPRIVILEGE_OWNER,
                 LINEMEDIAMODE_DATAMODEM | LINEMEDIAMODE_INTERACTIVEVOICE, NULL) == 0) {
        // Asked for, as the radio expects; what it agrees to changes nothing here.
        DWORD dwExtVersion = 0;
        lineNegotiateExtVersion(hLineApp, (DWORD)nDevice, dwVersion, IDENTITY_EXT_VERSION,
                                IDENTITY_EXT_VERSION, &dwExtVersion);

        LINEGENERALINFO info;
        info.dwTotalSize = GENERALINFO_FIXED_SIZE;
        if (lineGetGeneralInfo(hLine, &info) == 0) {
            LINEGENERALINFO* pInfo =
                (LINEGENERALINFO*)AllocRecord(info.dwNeededSize, GENERALINFO_FIXED_SIZE);
            if (pInfo != NULL) {
                if (lineGetGeneralInfo(hLine, pInfo) == 0) {
                    if (pInfo->dwSubscriberNumberSize > 0)
                        CopyRecordString(pInfo, info.dwNeededSize, pInfo->dwSubscriberNumberOffset,
                                         pInfo->dwSubscriberNumberSize, pszImsi);
                    if (pInfo->dwSerialNumberSize > 0) {
                        CopyRecordString(pInfo, info.dwNeededSize, pInfo->dwSerialNumberOffset,
                                         pInfo->dwSerialNumberSize, pszImei);
                        CleanSerialNumber(pszImei);
                    }
                    nResult = 1;
                }
                free(pInfo);
            }
        }
    } else {
        hLine = NULL;  // not opened
    }

    if (hLine != NULL) lineClose(hLine);
    lineShutdown(hLineApp);
    return nResult;
}
