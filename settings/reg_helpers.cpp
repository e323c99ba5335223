/*
 * Gives callers a usable value whatever the query returns: on failure the readers put in the
 * default and still return the status. DWORDs pass through byte arrays, so the stored order does
 * not depend on the machine. Strings are written without a terminator and get one on reading.
 */
#include "settings/reg_helpers.h"

#include <string.h>

LONG RegGetDword(HKEY hKey, LPCWSTR pszName, DWORD* pdwValue, DWORD dwDefault) {
    BYTE abData[4] = {0, 0, 0, 0};
    DWORD cbData = sizeof(abData);
    LONG lResult = RegQueryValueExW(hKey, pszName, NULL, NULL, abData, &cbData);
    if (lResult == ERROR_SUCCESS) {
        *pdwValue = (DWORD)abData[0] | ((DWORD)abData[1] << 8) | ((DWORD)abData[2] << 16) |
                    ((DWORD)abData[3] << 24);
    } else {
        *pdwValue = dwDefault;
    }
    return lResult;
}

LONG RegSetDword(HKEY hKey, LPCWSTR pszName, DWORD dwValue) {
    BYTE abData[4] = {(BYTE)(dwValue & 0xFF), (BYTE)((dwValue >> 8) & 0xFF),
                      (BYTE)((dwValue >> 16) & 0xFF), (BYTE)((dwValue >> 24) & 0xFF)};
    return RegSetValueExW(hKey, pszName, 0, REG_DWORD, abData, sizeof(abData));
}

LONG RegGetString(HKEY hKey, LPCWSTR pszName, LPWSTR pszBuffer, LPCWSTR pszDefault) {
    memset(pszBuffer, 0, REG_STRING_CHARS * sizeof(WCHAR));
    DWORD cbData = REG_STRING_CHARS * sizeof(WCHAR);
    LONG lResult = RegQueryValueExW(hKey, pszName, NULL, NULL, (LPBYTE)pszBuffer, &cbData);
    if (lResult == ERROR_SUCCESS) {
        // Six bytes are 3 characters, so index 3 is zeroed; five bytes give 2, and index 2 holds
        // the half character.
        DWORD cch = cbData / sizeof(WCHAR);
        if (cch < REG_STRING_CHARS) {
            // Also clears the half character of an odd byte count.
            pszBuffer[cch] = 0;
        } else if (pszBuffer[REG_STRING_CHARS - 1] != 0) {
            // 260 characters without a terminator leave no room for one: too long.
            lResult = ERROR_MORE_DATA;
        }
    }
    // Also reached by the over-long string above, whose characters are wiped before the default
    // goes in.
    if (lResult != ERROR_SUCCESS) {
        memset(pszBuffer, 0, REG_STRING_CHARS * sizeof(WCHAR));
        if (pszDefault != NULL) {
            // The last element stays zero, so a longer default is cut to 259 characters.
            for (int i = 0; i < REG_STRING_CHARS - 1 && pszDefault[i] != 0; i++) {
                pszBuffer[i] = pszDefault[i];
            }
        }
    }
    return lResult;
}

LONG RegSetString(HKEY hKey, LPCWSTR pszName, LPCWSTR pszText) {
    DWORD cch = 0;
    while (pszText[cch] != 0) cch++;
    return RegSetValueExW(hKey, pszName, 0, REG_SZ, (const BYTE*)pszText, cch * sizeof(WCHAR));
}
