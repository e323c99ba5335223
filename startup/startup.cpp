#include "startup/startup.h"

// The shell is up once its hotkey window is; at boot it is there before the Startup folder
// is run, so the wait only covers a launcher started by hand during a boot.
#define SHELL_WAIT_STEP_MS 250
#define SHELL_WAIT_STEPS 120

#define LAUNCHER_TITLE TEXT("StartUp")

static void WaitForShell() {
    for (int i = 0; i < SHELL_WAIT_STEPS; i++) {
        if (FindWindowW(TEXT("Tray"), NULL) != NULL) return;
        Sleep(SHELL_WAIT_STEP_MS);
    }
}

static DWORD Refuse(LPCWSTR pszWhat, LPCWSTR pszPath) {
    WCHAR szText[MAX_PATH + 64];
    wsprintfW(szText, TEXT("%s\n%s"), pszWhat, pszPath);
    MessageBoxW(NULL, szText, LAUNCHER_TITLE, MB_OK | MB_ICONERROR);
    return 1;
}

// The command line is the path itself; quotes around it are allowed.
static BOOL TakePath(LPCWSTR pszCmdLine, LPWSTR pszPath) {
    while (*pszCmdLine == TEXT(' ')) pszCmdLine++;
    int nLen = lstrlenW(pszCmdLine);
    while (nLen > 0 && pszCmdLine[nLen - 1] == TEXT(' ')) nLen--;
    if (nLen >= 2 && pszCmdLine[0] == TEXT('"') && pszCmdLine[nLen - 1] == TEXT('"')) {
        pszCmdLine++;
        nLen -= 2;
    }
    if (nLen <= 0 || nLen >= MAX_PATH) return FALSE;
    lstrcpynW(pszPath, pszCmdLine, nLen + 1);
    return TRUE;
}

DWORD StartUpMain(LPCWSTR pszCmdLine) {
    WCHAR szPath[MAX_PATH];
    if (!TakePath(pszCmdLine, szPath)) {
        // Too long to be a path of the phone, or nothing at all.
        WCHAR szShown[MAX_PATH];
        lstrcpynW(szShown, pszCmdLine, MAX_PATH);
        return Refuse(TEXT("找不到要启动的程序："), szShown);
    }
    WaitForShell();
    DWORD dwAttributes = GetFileAttributesW(szPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Refuse(TEXT("找不到要启动的程序："), szPath);

    SHELLEXECUTEINFO sei = {0};
    sei.cbSize = sizeof(sei);
    sei.lpVerb = TEXT("Open");
    sei.lpFile = szPath;
    sei.lpParameters = TEXT("Hide");
    sei.lpDirectory = TEXT("\\");
    sei.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteEx(&sei)) return Refuse(TEXT("无法启动程序："), szPath);
    return 0;
}
