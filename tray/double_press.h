// The announce key's double press: two releases within 500 ms announce the time; a single
// one is given back to the system and replayed, so that the key keeps its own function.
#pragma once

#include "windows.h"

// WM_HOTKEY of the main window hDlg. The Back key goes on to the focused control; only the
// announce key's releases count.
void OnHotKey(HWND hDlg, WPARAM wParam, LPARAM lParam);

// Timer IDT_HOTKEY_SINGLE of hDlg: a first release that no second followed is replayed as a
// press of the key, down and up, with the key released for the moment; then the timer goes.
void ReplayAnnounceKey(HWND hDlg);
