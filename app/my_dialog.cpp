#include "app/my_dialog.h"

#include "app/app_helpers.h"
#include "aygshell.h"

HWND g_hwndActiveDlg = NULL;

MyDialog::MyDialog() : m_hwndMenuBar(NULL), m_hwndDlg(NULL), m_hwndParent(NULL) {}

MyDialog::~MyDialog() {}

void MyDialog::Close(HWND hDlg, int nResult) {
    g_hwndActiveDlg = m_hwndParent;
    if (m_hwndMenuBar != NULL) {
        DestroyWindow(m_hwndMenuBar);
        // Cleared so that a second Close cannot destroy the same bar again.
        m_hwndMenuBar = NULL;
    }
    EndDialog(hDlg, nResult);
}

BOOL MyDialog::InitDialog(HWND hDlg, UINT uMenuBarId, LPCWSTR pszTitle) {
    m_hwndDlg = hDlg;

    // Between the title bar and the soft-key bar, as every phone dialog sits.
    SHINITDLGINFO shidi = {0};
    shidi.dwMask = SHIDIM_FLAGS;
    shidi.hDlg = hDlg;
    shidi.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    if (!SHInitDialog(&shidi)) return FALSE;

    // The main window passes 0 because it creates and switches two bars itself.
    if (uMenuBarId != 0) {
        SHMENUBARINFO mbi = {0};
        mbi.cbSize = SHMENUBARINFO_PHONE_SIZE;
        mbi.hwndParent = hDlg;
        mbi.dwFlags = 0;
        mbi.nToolBarId = uMenuBarId;
        mbi.hInstRes = g_hInstance;
        if (!SHCreateMenuBar(&mbi)) return FALSE;
        m_hwndMenuBar = mbi.hwndMB;
        // Back must not leave the dialog: the bar reports it as WM_HOTKEY instead, and the
        // procedure passes it on to the focused control.
        SendMessageW(
            m_hwndMenuBar, SHCMBM_OVERRIDEKEY, VK_TBACK,
            MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    }

    SetWindowTextW(hDlg, pszTitle);
    g_hwndActiveDlg = hDlg;
    m_hwndParent = GetParent(hDlg);
    return TRUE;
}

INT_PTR MyDialog::RunModal(HWND hwndOwner, UINT uTemplateId, DLGPROC pfnDlgProc) {
    return RunDialogTemplate(hwndOwner, uTemplateId, pfnDlgProc, (LPARAM)this);
}

INT_PTR RunDialogTemplate(HWND hwndOwner, UINT uTemplateId, DLGPROC pfnDlgProc, LPARAM lParam) {
    HRSRC hrsrc = FindResourceW(g_hInstance, MAKEINTRESOURCEW(uTemplateId), RT_DIALOG);
    if (hrsrc == NULL) return -1;
    HGLOBAL hTemplate = LoadResource(g_hInstance, hrsrc);
    if (hTemplate == NULL) return -1;
    return DialogBoxIndirectParamW(g_hInstance, (LPCDLGTEMPLATEW)LockResource(hTemplate), hwndOwner,
                                   pfnDlgProc, lParam);
}

BOOL OnBackKey(WPARAM wParam, LPARAM lParam) {
    // WM_HOTKEY carries the virtual key in the high word of lParam and the modifiers in the low
    // word.
    if (HIWORD(lParam) != VK_TBACK) return FALSE;
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return TRUE;
}
