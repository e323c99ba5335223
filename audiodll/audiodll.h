// The entry points of Audiodll.dll, as the program binds them by name. A player handle is a
// non-zero 32-bit number; 0 is none. Results are 1 for done and 0 for not done, except
// MAP_GetStatus: 0 nothing open, 1 playing, 2 a file open and not playing.
#pragma once

#include "wintypes.h"

#define AUDIODLL_EXPORT extern "C" __attribute__((visibility("default")))

// The end notification posted to the player's window when a file has played to its end, or
// at once when MAP_Play finds that the opened file cannot be played; wParam 0 and lParam
// 0. A file stopped with MAP_Stop or closed gets none.
#define UM_AUDIO_NOTIFY 11025

AUDIODLL_EXPORT DWORD MAP_Initialize(DWORD dwParam1, DWORD dwParam2);
AUDIODLL_EXPORT DWORD MAP_SetMessageWindow(DWORD hPlayer, HWND hwnd);
AUDIODLL_EXPORT DWORD MAP_Open(DWORD hPlayer, LPCWSTR pszFile);
AUDIODLL_EXPORT DWORD MAP_Play(DWORD hPlayer);
AUDIODLL_EXPORT DWORD MAP_GetStatus(DWORD hPlayer);
AUDIODLL_EXPORT DWORD MAP_Stop(DWORD hPlayer);
AUDIODLL_EXPORT DWORD MAP_Close(DWORD hPlayer);
AUDIODLL_EXPORT DWORD MAP_Uninitialize(DWORD hPlayer);
