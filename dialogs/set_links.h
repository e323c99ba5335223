// The options' files: the autostart shortcut in the Startup folder, which starts the
// launcher StartUp.exe with the program's full path, the Start menu's shortcut of the
// program, and the launcher's copy in the Windows folder.
#pragma once

#include "windows.h"

// pszBuffer holds MAX_PATH characters. Each fills it with the shortcut's full path; FALSE
// (and an empty buffer) when the shell cannot give the folder, so that nothing is made or
// deleted elsewhere.
BOOL GetStartupLinkPath(HWND hwnd, LPWSTR pszBuffer);
BOOL GetStartMenuLinkPath(HWND hwnd, LPWSTR pszBuffer);
// Appends the autostart shortcut's target: the launcher's copy in double quotes, one blank,
// the program's full path. FALSE when the Windows folder cannot be given.
BOOL AppendStartupTarget(HWND hwnd, LPWSTR pszBuffer);
// The buffer the autostart target needs: the launcher's path, the program's, and three
// characters.
#define LINK_TARGET_CHARS (2 * MAX_PATH + 4)

// Appends the program's full path in double quotes.
void AppendAppTarget(LPWSTR pszBuffer);
// Copies StartUp.exe from the program folder to the Windows folder unless a copy is there;
// a failure is not reported.
void CopyLauncher(HWND hwnd);
