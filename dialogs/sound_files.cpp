#include "dialogs/sound_files.h"

#include "app/app_helpers.h"
#include "sound/event_sounds.h"

// Adds pszPrefix followed by the name of every file matching pszPattern.
static void AddMatches(HWND hList, UINT uAddMsg, LPCWSTR pszPattern, LPCWSTR pszPrefix) {
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW(pszPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        // Folders that match the pattern hold no sound.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // A cut entry would name another file, or none.
        if (lstrlenW(pszPrefix) + lstrlenW(fd.cFileName) >= MAX_PATH) continue;
        WCHAR szEntry[MAX_PATH];
        wsprintfW(szEntry, TEXT("%s%s"), pszPrefix, fd.cFileName);
        SendMessageW(hList, uAddMsg, 0, (LPARAM)szEntry);
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
}

void AddSoundFiles(HWND hList, UINT uAddMsg) {
    SendMessageW(hList, uAddMsg, 0, (LPARAM)SOUND_VALUE_NONE);
    SendMessageW(hList, uAddMsg, 0, (LPARAM)SOUND_VALUE_VIBRATE);

    WCHAR szFolder[MAX_PATH];
    int nLength = GetAppPath(szFolder, TRUE);
    WCHAR szPattern[MAX_PATH];
    if (nLength + lstrlenW(TEXT("ReSound\\*.mp3")) < MAX_PATH) {
        wsprintfW(szPattern, TEXT("%sReSound\\*.mp3"), szFolder);
        AddMatches(hList, uAddMsg, szPattern, TEXT("ReSound\\"));
        wsprintfW(szPattern, TEXT("%sReSound\\*.wav"), szFolder);
        AddMatches(hList, uAddMsg, szPattern, TEXT("ReSound\\"));
    }
    AddMatches(hList, uAddMsg, TEXT("Windows\\*.wav"), TEXT("Windows\\"));
}
