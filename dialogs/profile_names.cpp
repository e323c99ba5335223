#include "dialogs/profile_names.h"

#define PROFILES_KEY TEXT("ControlPanel\\Profiles")

static HKEY CreateKey(LPCWSTR pszPath) {
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, pszPath, 0, NULL, 0, 0, NULL, &hKey, &dwDisposition) !=
        ERROR_SUCCESS)
        return NULL;
    return hKey;
}

// The "LocName" of the first profile whose "Order" is nOrder into pszName; FALSE when none.
static BOOL FindProfile(HKEY hProfiles, DWORD nOrder, LPWSTR pszName) {
    for (DWORD dwIndex = 0;; dwIndex++) {
        WCHAR szSubKey[MAX_PATH];
        DWORD cchSubKey = MAX_PATH;
        LONG rc = RegEnumKeyExW(hProfiles, dwIndex, szSubKey, &cchSubKey, NULL, NULL, NULL, NULL);
        // A name too long for the buffer cannot be opened: it is passed over. Any other
        // failure ends the search as the end of the list does, so it cannot spin.
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return FALSE;

        if (lstrlenW(PROFILES_KEY) + 1 + lstrlenW(szSubKey) >= MAX_PATH) continue;
        WCHAR szPath[MAX_PATH];
        wsprintfW(szPath, TEXT("%s\\%s"), PROFILES_KEY, szSubKey);
        HKEY hProfile = CreateKey(szPath);
        if (hProfile == NULL) continue;
        DWORD dwOrder = 0;
        RegGetDword(hProfile, TEXT("Order"), &dwOrder, 0);
        if (dwOrder == nOrder) {
            RegGetString(hProfile, TEXT("LocName"), pszName, NULL);
            RegCloseKey(hProfile);
            return TRUE;
        }
        RegCloseKey(hProfile);
    }
}

int ReadProfileNames(WCHAR szNames[PROFILE_ORDER_MAX][REG_STRING_CHARS]) {
    HKEY hProfiles = CreateKey(PROFILES_KEY);
    if (hProfiles == NULL) return 0;
    int nCount = 0;
    for (DWORD n = 1; n <= PROFILE_ORDER_MAX; n++) {
        if (FindProfile(hProfiles, n, szNames[nCount])) nCount++;
    }
    RegCloseKey(hProfiles);
    return nCount;
}
