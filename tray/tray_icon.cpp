/*
 * Joins a mask and a colour picture of the clock into one icon and leaves it in the main window's
 * record, which RefreshTray and UpdateTrayClock then pass to the shell.
 */
#include "tray/tray_icon.h"

#include "app/main_dlg.h"
#include "tray/clock_bitmap.h"

void MakeTrayIcon(HWND hwnd, int nIcon) {
    HBITMAP hbmMask = DrawClockBitmap(nIcon, 0);
    HBITMAP hbmColor = DrawClockBitmap(nIcon, 1);

    if (g_pMainDlg != NULL && (nIcon == TRAY_ICON_HOUR || nIcon == TRAY_ICON_MINUTE)) {
        HICON* phIcon =
            nIcon == TRAY_ICON_HOUR ? &g_pMainDlg->m_hIconHour : &g_pMainDlg->m_hIconMinute;
        NOTIFYICONDATA* pnid =
            nIcon == TRAY_ICON_HOUR ? &g_pMainDlg->m_nidHour : &g_pMainDlg->m_nidMinute;
        // Without this, each rebuild would leak the previous icon handle.
        if (*phIcon != NULL) DestroyIcon(*phIcon);

        ICONINFO ii = {0};
        ii.fIcon = TRUE;
        ii.xHotspot = 0;
        ii.yHotspot = 0;
        ii.hbmMask = hbmMask;
        ii.hbmColor = hbmColor;
        *phIcon = CreateIconIndirect(&ii);

        // The record's identifier stays as the main window set it.
        pnid->cbSize = NOTIFYICONDATA_PHONE_SIZE;
        pnid->hWnd = hwnd;
        // With this flag alone, the shell ignores the record's tooltip and callback message.
        pnid->uFlags = NIF_ICON;
        pnid->hIcon = *phIcon;
    }

    // CreateIconIndirect copies both bitmaps, so the icon outlives them.
    DeleteObject(hbmMask);
    DeleteObject(hbmColor);
}
