// The shared helpers of the program's start-up: platform probes, the program's own path,
// string-table texts and starting files through the shell.
#pragma once

#include <windows.h>

// The module instance handle, for every resource load; set by WinMain.
extern HINSTANCE g_hInstance;
// A copy of the command line, for the "Hide" test of the main window.
extern WCHAR g_szCmdLine[260];

// Screen classes: 1-7 PocketPC layouts, 8 (176 x 220), 9 (240 x 320) and 10 (320 x 240)
// the Smartphone ones the program runs on, 0 every other screen.
#define SCREEN_CLASS_NONE 0
#define SCREEN_CLASS_176X220 8
#define SCREEN_CLASS_240X320 9
#define SCREEN_CLASS_320X240 10

// ShowWindow's command that restores a window and shows it, used before bringing a window
// to the front.
#define SW_SHOW_RESTORED 13

// Loads string uId of the string table into pszBuffer (room for 512 characters) and
// turns every '|' into NUL. Returns the length LoadStringW reported.
int LoadResString(LPWSTR pszBuffer, UINT uId);
int GetScreenClass();
// 1 on a touch-screen PocketPC, else 0.
BOOL IsPocketPC();
DWORD GetOsMajorVersion();
// The program's full path into pszBuffer (260 characters), or with bFolderOnly its folder
// ending in a backslash. Returns the characters in pszBuffer.
int GetAppPath(LPWSTR pszBuffer, BOOL bFolderOnly);
// 1 when pszPath names a file (not a folder), else 0.
BOOL FileExists(LPCWSTR pszPath);
// Starts a file through the shell with the verb "Open" from the root folder; nothing
// waits for it.
void ShellOpen(LPCWSTR pszFile, LPCWSTR pszParameters, int nShow);
