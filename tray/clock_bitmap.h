// One picture of a tray clock icon, drawn from the digit strips at the local time.
#pragma once

#include "windows.h"

// The icons DrawClockBitmap and MakeTrayIcon know.
#define TRAY_ICON_HOUR 0    // the two hour digits and a colon
#define TRAY_ICON_MINUTE 1  // the two minute digits, and the weekday when the option is on

// A bitmap of the icon size for nIcon at the local time read here; the caller deletes it.
// With bColor the colour image (white digits on black), else the mask (black digits on
// white). Any other nIcon gives the plain background. The weekday option is the running
// main window's (g_pMainDlg).
HBITMAP DrawClockBitmap(int nIcon, BOOL bColor);
