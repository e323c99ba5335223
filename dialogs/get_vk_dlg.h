// The key capture over the options: a band across the middle of the screen saying "请按下按键"
// that ends with the first key pressed and reports its virtual-key code. While it is active
// every key reaches it, the soft keys and Back included; the Home key and VK_PROCESSKEY
// leave it open.
#pragma once

#include "windows.h"

class CGetVkDlg {
public:
    virtual ~CGetVkDlg();

    // Runs template IDD_GETVK modally over hwndOwner; the caller reads m_nVk afterwards.
    INT_PTR DoModal(HWND hwndOwner);

    BOOL OnInitDialog(HWND hDlg);
    void OnPaint(HWND hDlg);
    void OnKeyDown(HWND hDlg, WPARAM wParam);

    HWND m_hwndDlg = NULL;
    DWORD m_nVk = 0;  // the captured code, 0 until a key is taken
};

INT_PTR GetVkDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running key capture, set at WM_INITDIALOG and never cleared.
extern CGetVkDlg* g_pGetVkDlg;
