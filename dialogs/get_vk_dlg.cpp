#include "dialogs/get_vk_dlg.h"

#include "app/my_dialog.h"
#include "app/resource_ids.h"

#define TITLE_GETVK TEXT("键码获取 ")

// The Home key of these phones, and the code an input method stands in with.
#define VK_HOME_KEY 0x5B
#define VK_PROCESS_KEY 0xE5

CGetVkDlg* g_pGetVkDlg = NULL;

CGetVkDlg::~CGetVkDlg() {}

INT_PTR CGetVkDlg::DoModal(HWND hwndOwner) {
    return RunDialogTemplate(hwndOwner, IDD_GETVK, GetVkDlgProc, (LPARAM)this);
}

BOOL CGetVkDlg::OnInitDialog(HWND hDlg) {
    m_hwndDlg = hDlg;
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(hDlg, cx / 10, cy / 3, cx - 2 * (cx / 10), cy / 3, FALSE);
    SetWindowTextW(hDlg, TITLE_GETVK);
    return TRUE;
}

void CGetVkDlg::OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    RECT rc;
    GetClientRect(hDlg, &rc);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, TEXT("请按下按键"), -1, &rc, DT_CENTER | DT_VCENTER);
    EndPaint(hDlg, &ps);
}

void CGetVkDlg::OnKeyDown(HWND hDlg, WPARAM wParam) {
    if (wParam == VK_HOME_KEY || wParam == VK_PROCESS_KEY) return;
    m_nVk = (DWORD)wParam;
    EndDialog(hDlg, 1);
}

INT_PTR GetVkDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_pGetVkDlg = (CGetVkDlg*)lParam;
        return g_pGetVkDlg->OnInitDialog(hDlg);
    }
    if (g_pGetVkDlg == NULL) return FALSE;
    switch (message) {
        case WM_ACTIVATE:
            // Every key comes here while the capture is in front, and goes back to the
            // system when it is not.
            AllKeys(LOWORD(wParam) != 0 ? TRUE : FALSE);
            return TRUE;
        case WM_PAINT:
            g_pGetVkDlg->OnPaint(hDlg);
            return FALSE;
        case WM_KEYDOWN:
            g_pGetVkDlg->OnKeyDown(hDlg, wParam);
            return TRUE;
    }
    return FALSE;
}
