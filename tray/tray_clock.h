// The clock in the title bar: the hour icon and the minute icon of the running main window
// (g_pMainDlg), added, rebuilt and deleted as its tray option and the time say.
#pragma once

#include "windows.h"

// Brings the tray in line with the tray option: deletes both icons when it is off, else
// rebuilds both and adds them, or modifies them when they are added already. hwnd is the
// main window.
void RefreshTray(HWND hwnd);

// At the start of every tick, with the local time the tick read: rebuilds the hour icon
// when the hour changed, the minute icon when the minute or the weekday changed. Nothing
// while the option is off, and nothing on a PocketPC.
void UpdateTrayClock(HWND hwnd, const SYSTEMTIME& st);
