#include "tray/double_press.h"

#include "app/main_dlg.h"
#include "aygshell.h"
#include "tray/announce_key.h"

// How long a first release waits for the second.
#define DOUBLE_PRESS_MS 500

void OnHotKey(HWND hDlg, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) == VK_TBACK) {
        SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
        return;
    }
    CMainDlg* pDlg = g_pMainDlg;
    if (pDlg == NULL) return;
    // The press comes too; only the release counts.
    if (wParam != IDHK_ANNOUNCE || LOWORD(lParam) != MOD_KEYUP) return;
    if (!pDlg->m_bHotKeyPending) {
        pDlg->m_bHotKeyPending = 1;
        SetTimer(hDlg, IDT_HOTKEY_SINGLE, DOUBLE_PRESS_MS, NULL);
        return;
    }
    // Nothing over a series that still plays. The timer runs out by itself.
    if (pDlg->m_queue.empty()) pDlg->AnnounceTime(hDlg);
    pDlg->m_bHotKeyPending = 0;
}

void ReplayAnnounceKey(HWND hDlg) {
    CMainDlg* pDlg = g_pMainDlg;
    if (pDlg != NULL && pDlg->m_bHotKeyPending) {
        // The press goes to whoever has the key without the program. It is taken again at
        // once, without waiting for the replayed press to be delivered.
        BYTE bVk = (BYTE)(pDlg->m_ctx.m_dwHotKeyVk & 0xFF);
        RegisterAnnounceKey(0);
        keybd_event(bVk, 0, 0, 0);
        keybd_event(bVk, 0, KEYEVENTF_KEYUP, 0);
        RegisterAnnounceKey(1);
    }
    if (pDlg != NULL) pDlg->m_bHotKeyPending = 0;
    KillTimer(hDlg, IDT_HOTKEY_SINGLE);
}
