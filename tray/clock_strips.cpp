#include "tray/clock_strips.h"

#include "app/app_helpers.h"
#include "app/resource_ids.h"

void GetTrayIconSize(int* pcx, int* pcy) {
    static int s_cx = -1;
    static int s_cy = -1;
    if (s_cx == -1) {
        s_cx = GetSystemMetrics(SM_CXSMICON);
        s_cy = GetSystemMetrics(SM_CYSMICON);
        // The older shells have no room for the large digits.
        if (!IsPocketPC() && GetOsMajorVersion() < 5 && s_cx == 22 && s_cy == 22) {
            s_cx = 16;
            s_cy = 16;
        }
    }
    *pcx = s_cx;
    *pcy = s_cy;
}

static BOOL IsLargeIcon() {
    int cx, cy;
    GetTrayIconSize(&cx, &cy);
    return cx == 22 && cy == 22;
}

int GetDigitCellWidth() { return IsLargeIcon() ? 9 : 6; }

// The user's file in the program folder, else the built-in bitmap.
static HBITMAP LoadStrip(LPCWSTR pszFile, UINT uResource) {
    WCHAR szPath[MAX_PATH];
    GetAppPath(szPath, TRUE);
    lstrcatW(szPath, pszFile);
    HBITMAP hStrip = SHLoadDIBitmap(szPath);
    if (hStrip == NULL) hStrip = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(uResource));
    return hStrip;
}

// Each strip is looked for once: a file that gives no bitmap is not tried again, even if it
// is put there later.
HBITMAP GetDigitStrip() {
    static HBITMAP s_hStrip = IsLargeIcon() ? LoadStrip(TEXT("Time22.bmp"), IDB_TIME22)
                                            : LoadStrip(TEXT("Time16.bmp"), IDB_TIME16);
    return s_hStrip;
}

HBITMAP GetWeekStrip() {
    static HBITMAP s_hStrip = LoadStrip(TEXT("Week2.bmp"), IDB_WEEK2);
    return s_hStrip;
}
