// StartUp.exe, the program's companion launcher. The Startup folder's shortcut starts it when
// the phone boots, with the full path of the program as its whole command line.
#pragma once

#include "windows.h"

// What StartUp.exe runs: waits for the shell's hotkey window, then starts the program at
// pszCmdLine with "Hide", so that it comes up resident and hidden. A path that names no
// file, or a program that cannot be started, is said in a message box, and the launcher
// ends; it does not try again. Returns 0 when the program was started, else 1.
DWORD StartUpMain(LPCWSTR pszCmdLine);
