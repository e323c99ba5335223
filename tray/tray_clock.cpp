#include "tray/tray_clock.h"

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "tray/clock_bitmap.h"
#include "tray/tray_icon.h"

// The values the icons show, -1 before the first tick: it rebuilds both.
static int s_nLastHour = -1;
static int s_nLastMinute = -1;
static int s_nLastWeekday = -1;

void RefreshTray(HWND hwnd) {
    CMainDlg* pDlg = g_pMainDlg;
    if (pDlg == NULL) return;
    if (pDlg->m_ctx.m_dwTrayIcon == 0) {
        if (pDlg->m_bTrayAdded) {
            Shell_NotifyIcon(NIM_DELETE, &pDlg->m_nidHour);
            Shell_NotifyIcon(NIM_DELETE, &pDlg->m_nidMinute);
        }
        pDlg->m_bTrayAdded = 0;
        return;
    }
    MakeTrayIcon(hwnd, TRAY_ICON_HOUR);
    MakeTrayIcon(hwnd, TRAY_ICON_MINUTE);
    // A changed weekday option shows at once.
    DWORD dwMessage = pDlg->m_bTrayAdded ? NIM_MODIFY : NIM_ADD;
    Shell_NotifyIcon(dwMessage, &pDlg->m_nidHour);
    Shell_NotifyIcon(dwMessage, &pDlg->m_nidMinute);
    // Set even when an add failed: the next refresh modifies.
    pDlg->m_bTrayAdded = 1;
}

void UpdateTrayClock(HWND hwnd, const SYSTEMTIME& st) {
    // Read once: most seconds cost the three comparisons below and no more.
    static BOOL s_bPocketPC = IsPocketPC();
    CMainDlg* pDlg = g_pMainDlg;
    if (pDlg == NULL || pDlg->m_ctx.m_dwTrayIcon == 0 || s_bPocketPC) return;
    if (st.wHour != s_nLastHour) {
        MakeTrayIcon(hwnd, TRAY_ICON_HOUR);
        Shell_NotifyIcon(NIM_MODIFY, &pDlg->m_nidHour);
        s_nLastHour = st.wHour;
    }
    if (st.wMinute != s_nLastMinute || st.wDayOfWeek != s_nLastWeekday) {
        MakeTrayIcon(hwnd, TRAY_ICON_MINUTE);
        Shell_NotifyIcon(NIM_MODIFY, &pDlg->m_nidMinute);
        s_nLastMinute = st.wMinute;
        s_nLastWeekday = st.wDayOfWeek;
    }
}
