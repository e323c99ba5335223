// One tray clock icon built from its two pictures, ready for Shell_NotifyIcon.
#pragma once

#include "windows.h"

// Builds the icon for nIcon (TRAY_ICON_HOUR or TRAY_ICON_MINUTE) at the local time,
// destroys the one it replaces and puts it into that icon's record of the running main
// window (g_pMainDlg), owned by hwnd. Shell_NotifyIcon is left to the caller. Any other
// nIcon only draws its pictures and deletes them.
void MakeTrayIcon(HWND hwnd, int nIcon);
