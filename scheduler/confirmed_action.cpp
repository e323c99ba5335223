#include "app/app_helpers.h"
#include "app/my_dialog.h"
#include "app/window_titles.h"
#include "dialogs/count_dlg.h"
#include "scheduler/task_actions.h"

BOOL ConfirmAction(HWND hDlg, UINT uTextId) {
    // A countdown is up already (this tick runs inside its loop): no second one is stacked
    // on it, and this action goes ahead at once.
    if (FindWindowW(DIALOG_CLASS, TITLE_COUNTDOWN) != NULL) return TRUE;

    BOOL bVisible = IsWindowVisible(hDlg);
    ShowWindow(hDlg, SW_SHOW_RESTORED);
    SetForegroundWindow(hDlg);
    WCHAR szText[512];
    LoadResString(szText, uTextId);
    BOOL bExecute;
    {
        CCountDlg dlg;
        bExecute = dlg.DoModal(g_hwndActiveDlg, szText);
    }
    if (!bVisible) ShowWindow(hDlg, SW_HIDE);
    return bExecute;
}

void StartWorkerThread(LPTHREAD_START_ROUTINE pfnThreadProc, DWORD dwArgument) {
    HANDLE hThread = CreateThread(NULL, 0, pfnThreadProc, (LPVOID)(DWORD_PTR)dwArgument, 0, NULL);
    // Nobody waits for the worker, so its handle is given back at once.
    if (hThread != NULL) CloseHandle(hThread);
}
