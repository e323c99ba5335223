#include "dialogs/set_links.h"

#include "app/app_helpers.h"
#include "app/resource_ids.h"

#define LAUNCHER_NAME TEXT("StartUp.exe")

static BOOL GetLinkPath(HWND hwnd, LPWSTR pszBuffer, int nFolder, BOOL bCreate, UINT uName) {
    pszBuffer[0] = 0;
    if (!SHGetSpecialFolderPath(hwnd, pszBuffer, nFolder, bCreate)) {
        pszBuffer[0] = 0;
        return FALSE;
    }
    WCHAR szName[512];
    LoadResString(szName, uName);
    if (lstrlenW(pszBuffer) + lstrlenW(szName) >= MAX_PATH) {
        pszBuffer[0] = 0;
        return FALSE;
    }
    lstrcatW(pszBuffer, szName);
    return TRUE;
}

BOOL GetStartupLinkPath(HWND hwnd, LPWSTR pszBuffer) {
    return GetLinkPath(hwnd, pszBuffer, CSIDL_STARTUP, TRUE, IDS_STARTUP_LINK);
}

BOOL GetStartMenuLinkPath(HWND hwnd, LPWSTR pszBuffer) {
    return GetLinkPath(hwnd, pszBuffer, CSIDL_STARTMENU, FALSE, IDS_STARTMENU_LINK);
}

// "\Windows\StartUp.exe", or FALSE.
static BOOL GetLauncherCopyPath(HWND hwnd, LPWSTR pszBuffer) {
    if (!SHGetSpecialFolderPath(hwnd, pszBuffer, CSIDL_WINDOWS, TRUE)) return FALSE;
    lstrcatW(pszBuffer, TEXT("\\") LAUNCHER_NAME);
    return TRUE;
}

BOOL AppendStartupTarget(HWND hwnd, LPWSTR pszBuffer) {
    WCHAR szLauncher[MAX_PATH + 16];
    if (!GetLauncherCopyPath(hwnd, szLauncher)) return FALSE;
    WCHAR szApp[MAX_PATH];
    GetModuleFileNameW(NULL, szApp, MAX_PATH);
    lstrcatW(pszBuffer, TEXT("\""));
    lstrcatW(pszBuffer, szLauncher);
    lstrcatW(pszBuffer, TEXT("\" "));
    lstrcatW(pszBuffer, szApp);
    return TRUE;
}

void AppendAppTarget(LPWSTR pszBuffer) {
    WCHAR szApp[MAX_PATH];
    GetModuleFileNameW(NULL, szApp, MAX_PATH);
    lstrcatW(pszBuffer, TEXT("\""));
    lstrcatW(pszBuffer, szApp);
    lstrcatW(pszBuffer, TEXT("\""));
}

void CopyLauncher(HWND hwnd) {
    WCHAR szCopy[MAX_PATH + 16];
    if (!GetLauncherCopyPath(hwnd, szCopy) || FileExists(szCopy)) return;
    WCHAR szSource[MAX_PATH + 16];
    GetAppPath(szSource, TRUE);
    lstrcatW(szSource, LAUNCHER_NAME);
    CopyFileW(szSource, szCopy, FALSE);
}
