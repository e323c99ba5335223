// The outside audio library "Audiodll.dll", as the program binds it: loaded at run time,
// its eight entry points found by name. A player handle is a non-zero 32-bit number.
#pragma once

#include <windows.h>

// Posted to a player's window, wParam 0, when its file has finished playing.
#define UM_AUDIO_NOTIFY (WM_USER + 10001)

// The status of a player that plays.
#define MAP_STATUS_PLAYING 1

typedef DWORD (*PFN_MAP_INITIALIZE)(DWORD dwParam1, DWORD dwParam2);
typedef DWORD (*PFN_MAP_SETMESSAGEWINDOW)(DWORD hPlayer, HWND hwnd);
typedef DWORD (*PFN_MAP_OPEN)(DWORD hPlayer, LPCWSTR pszFile);
typedef DWORD (*PFN_MAP_PLAY)(DWORD hPlayer);
typedef DWORD (*PFN_MAP_GETSTATUS)(DWORD hPlayer);
typedef DWORD (*PFN_MAP_STOP)(DWORD hPlayer);
typedef DWORD (*PFN_MAP_CLOSE)(DWORD hPlayer);
typedef DWORD (*PFN_MAP_UNINITIALIZE)(DWORD hPlayer);
