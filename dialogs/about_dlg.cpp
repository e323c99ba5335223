/*
 * Runs the About dialog modally: WM_INITDIALOG brings the object in lParam and stores it in
 * g_pAboutDlg, through which later commands reach it, and IDM_BACK closes the dialog with 0.
 */
#include "dialogs/about_dlg.h"

#include "app/resource_ids.h"

CAboutDlg* g_pAboutDlg = NULL;

INT_PTR CAboutDlg::DoModal(HWND hwndOwner) { return RunModal(hwndOwner, IDD_ABOUT, AboutDlgProc); }

BOOL CAboutDlg::OnInitDialog(HWND hDlg) {
    // The icon and the texts come from the template.
    if (!InitDialog(hDlg, IDR_ABOUT_BAR, TEXT("关于 鸣钟精灵 "))) Close(hDlg, -1);
    // FALSE keeps the dialog manager from setting the default focus.
    return FALSE;
}

void CAboutDlg::OnCommand(UINT id) {
    if (id == IDM_BACK) Close(m_hwndDlg, 0);
}

INT_PTR AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            g_pAboutDlg = (CAboutDlg*)lParam;
            return g_pAboutDlg->OnInitDialog(hDlg);
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_COMMAND:
            if (g_pAboutDlg != NULL) g_pAboutDlg->OnCommand(LOWORD(wParam));
            return TRUE;
    }
    return FALSE;
}
