#include "dialogs/about_dlg.h"

#include "app/resource_ids.h"

CAboutDlg* g_pAboutDlg = NULL;

INT_PTR CAboutDlg::DoModal(HWND hwndOwner) { return RunModal(hwndOwner, IDD_ABOUT, AboutDlgProc); }

// A child's rectangle in the dialog's client coordinates.
static RECT GetChildRect(HWND hDlg, HWND hChild) {
    RECT rc;
    GetWindowRect(hChild, &rc);
    MapWindowPoints(NULL, hDlg, (LPPOINT)&rc, 2);
    return rc;
}

// The width of a static control's one line of text in its own font.
static int GetTextWidth(HWND hCtl) {
    WCHAR szText[128];
    int cch = GetWindowTextW(hCtl, szText, 128);
    HDC hdc = GetDC(hCtl);
    HGDIOBJ hOldFont = SelectObject(hdc, (HGDIOBJ)SendMessageW(hCtl, WM_GETFONT, 0, 0));
    SIZE size = {0, 0};
    GetTextExtentPoint32W(hdc, szText, cch, &size);
    SelectObject(hdc, hOldFont);
    ReleaseDC(hCtl, hdc);
    return size.cx;
}

// The template is laid out for the wider screens. Where the client area is narrower (176
// pixels), the name and version line moves left towards the icon until it shows whole
// within a right margin as wide as the icon's left one, and the lines below end at the
// client area's edge.
static void FitAboutToClient(HWND hDlg) {
    HWND hIcon = GetWindow(hDlg, GW_CHILD);
    HWND hVersion = hIcon != NULL ? GetWindow(hIcon, GW_HWNDNEXT) : NULL;
    HWND hRights = hVersion != NULL ? GetWindow(hVersion, GW_HWNDNEXT) : NULL;
    if (hRights == NULL) return;
    RECT rcClient;
    GetClientRect(hDlg, &rcClient);
    RECT rcIcon = GetChildRect(hDlg, hIcon);
    int nRight = rcClient.right - rcIcon.left;

    RECT rc = GetChildRect(hDlg, hVersion);
    int nWidth = GetTextWidth(hVersion);
    if (rc.left + nWidth > nRight) {
        int nLeft = nRight - nWidth;
        if (nLeft < rcIcon.right + rcIcon.left / 2) nLeft = rcIcon.right + rcIcon.left / 2;
        MoveWindow(hVersion, nLeft, rc.top, nRight - nLeft, rc.bottom - rc.top, FALSE);
    }
    // The lines below wrap at the screen's edge, not before: the longest fits the width.
    rc = GetChildRect(hDlg, hRights);
    if (rc.right > rcClient.right)
        MoveWindow(hRights, rc.left, rc.top, rcClient.right - rc.left, rc.bottom - rc.top, FALSE);
}

BOOL CAboutDlg::OnInitDialog(HWND hDlg) {
    // The icon and the texts come from the template.
    if (!InitDialog(hDlg, IDR_ABOUT_BAR, TEXT("关于 鸣钟精灵 "))) {
        Close(hDlg, -1);
        return FALSE;
    }
    FitAboutToClient(hDlg);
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
