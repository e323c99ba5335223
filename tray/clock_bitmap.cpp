#include "tray/clock_bitmap.h"

#include "app/main_dlg.h"
#include "tray/clock_strips.h"

// Height of a strip, 0 when it cannot be read.
static int GetStripHeight(HBITMAP hStrip) {
    BITMAP bm = {0};
    if (hStrip == NULL || GetObjectW(hStrip, sizeof(bm), &bm) == 0) return 0;
    return bm.bmHeight;
}

HBITMAP DrawClockBitmap(int nIcon, BOOL bColor) {
    int cx, cy;
    GetTrayIconSize(&cx, &cy);
    // The mask inverts the strip: its digits come out black, which is opaque.
    COLORREF crBack = bColor ? RGB(0, 0, 0) : RGB(255, 255, 255);
    DWORD dwRop = bColor ? SRCCOPY : NOTSRCCOPY;

    HDC hdcScreen = GetDC(NULL);
    HDC hdcDst = CreateCompatibleDC(hdcScreen);
    HDC hdcSrc = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, cx, cy);
    HGDIOBJ hOldDst = SelectObject(hdcDst, hbm);
    HBRUSH hbrBack = CreateSolidBrush(crBack);
    RECT rc = {0, 0, cx, cy};
    FillRect(hdcDst, &rc, hbrBack);
    SetBkMode(hdcDst, TRANSPARENT);

    SYSTEMTIME st;
    GetLocalTime(&st);

    HBITMAP hDigits = GetDigitStrip();
    int nCell = GetDigitCellWidth();
    int nHeight = GetStripHeight(hDigits);
    HGDIOBJ hOldSrc = SelectObject(hdcSrc, hDigits);
    int y = (cy - nHeight) / 2;

    if (nIcon == TRAY_ICON_HOUR || nIcon == TRAY_ICON_MINUTE) {
        int v = nIcon == TRAY_ICON_HOUR ? st.wHour : st.wMinute;
        // One blank column between the digits: the glyphs fill their cells.
        BitBlt(hdcDst, 0, y, nCell, nHeight, hdcSrc, (v / 10) * nCell, 0, dwRop);
        BitBlt(hdcDst, nCell + 1, y, nCell, nHeight, hdcSrc, (v % 10) * nCell, 0, dwRop);
        if (nIcon == TRAY_ICON_HOUR) {
            BitBlt(hdcDst, 2 * (nCell + 1), y, 2, nHeight, hdcSrc, 10 * nCell, 0, dwRop);
        } else if (g_pMainDlg != NULL && g_pMainDlg->m_ctx.m_dwTrayWeekIcon != 0) {
            // The weekday's bottom row lines up with the minute digits' bottom row.
            HBITMAP hWeek = GetWeekStrip();
            int nWeekHeight = GetStripHeight(hWeek);
            SelectObject(hdcSrc, hWeek);
            BitBlt(hdcDst, 2 * (nCell + 1), cy - y - nWeekHeight, 2, nWeekHeight, hdcSrc,
                   2 * st.wDayOfWeek, 0, dwRop);
            SelectObject(hdcSrc, hDigits);
        }
    }

    SelectObject(hdcDst, hOldDst);
    SelectObject(hdcSrc, hOldSrc);
    DeleteObject(hbrBack);
    DeleteDC(hdcDst);
    DeleteDC(hdcSrc);
    ReleaseDC(NULL, hdcScreen);
    return hbm;
}
