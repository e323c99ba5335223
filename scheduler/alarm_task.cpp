#include "app/app_helpers.h"
#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "app/window_titles.h"
#include "dialogs/msg_dlg.h"
#include "scheduler/task_actions.h"

void RingAlarm(HWND hDlg, int nSlot) {
    if (FindWindowW(DIALOG_CLASS, TITLE_ALARM) != NULL) return;

    BOOL bVisible = IsWindowVisible(hDlg);
    ShowWindow(hDlg, SW_SHOW_RESTORED);
    SetForegroundWindow(hDlg);
    int nMinutes = ShowMessage(g_hwndActiveDlg, ALARM_TEXT, TITLE_ALARM, IDR_MSG_BAR_ALARM);
    if (!bVisible) ShowWindow(hDlg, SW_HIDE);
    // The snooze is the slot's own timer; the main window rings again when it fires.
    if (nMinutes > 0) SetTimer(hDlg, (UINT_PTR)nSlot, (UINT)nMinutes * 60000, NULL);
}
