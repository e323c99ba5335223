/*
 * Answers questions about the device and the program itself: platform, screen, own path and
 * string-table texts. LoadResString and GetAppPath read g_hInstance, which WinMain sets only after
 * its screen test; GetScreenClass does not need it. The same pixel size maps to different classes
 * by platform, so GetScreenClass asks IsPocketPC first.
 */
#include "app/app_helpers.h"

#include <string.h>

HINSTANCE g_hInstance = NULL;
WCHAR g_szCmdLine[260] = {0};

int LoadResString(LPWSTR pszBuffer, UINT uId) {
    int nLength = LoadStringW(g_hInstance, uId, pszBuffer, 512);
    // A '|' in the table stands for NUL: texts made of parts keep them apart this way.
    for (int i = 0; i < nLength; i++) {
        // "ab|cd" becomes "ab" and, at offset 3, "cd", while the returned length stays 5.
        if (pszBuffer[i] == L'|') pszBuffer[i] = 0;
    }
    return nLength;
}

BOOL IsPocketPC() {
    WCHAR szPlatform[32];
    memset(szPlatform, 0, sizeof(szPlatform));
    // A failed query counts as not being a PocketPC.
    if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof(szPlatform), szPlatform, 0)) return 0;
    return lstrcmpiW(szPlatform, TEXT("PocketPC")) == 0 ? 1 : 0;
}

DWORD GetOsMajorVersion() {
    OSVERSIONINFO osvi = {0};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    GetVersionExW(&osvi);
    return osvi.dwMajorVersion;
}

int GetScreenClass() {
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    if (IsPocketPC()) {
        // 240 x 320 is 1 here but 9 below, and WinMain accepts only 8 to 10.
        if (cx == 240 && cy == 320) return 1;
        if (cx == 320 && cy == 240) return 2;
        if (cx == 240 && cy == 240) return 3;
        if (cx == 320 && cy == 320) return 4;
        if (cx == 480 && cy == 480) return 5;
        if (cx == 480 && cy == 640) return 6;
        if (cx == 640 && cy == 480) return 7;
        return SCREEN_CLASS_NONE;
    }
    if (cx == 176 && cy == 220) return SCREEN_CLASS_176X220;
    if (cx == 240 && cy == 320) return SCREEN_CLASS_240X320;
    if (cx == 320 && cy == 240) return SCREEN_CLASS_320X240;
    return SCREEN_CLASS_NONE;
}

int GetAppPath(LPWSTR pszBuffer, BOOL bFolderOnly) {
    int nLength = (int)GetModuleFileNameW(g_hInstance, pszBuffer, 260);
    if (!bFolderOnly) return nLength;
    // Searches backwards for the last backslash and cuts after it: "\App\x.exe" becomes "\App\"
    // and 5 is returned.
    for (int i = nLength - 1; i >= 0; i--) {
        if (pszBuffer[i] == L'\\') {
            pszBuffer[i + 1] = 0;
            return i + 1;
        }
    }
    return nLength;
}

BOOL FileExists(LPCWSTR pszPath) {
    DWORD dwAttributes = GetFileAttributesW(pszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) return 0;
    return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
}
