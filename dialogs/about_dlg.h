// The About dialog: the program icon, its name and version, and three lines of rights and
// contacts, closed with "返回".
#pragma once

#include "app/my_dialog.h"
#include "windows.h"

class CAboutDlg : public MyDialog {
public:
    // Runs template IDD_ABOUT modally over hwndOwner. The About dialog reports nothing back.
    INT_PTR DoModal(HWND hwndOwner);

    BOOL OnInitDialog(HWND hDlg);
    void OnCommand(UINT id);
};

INT_PTR AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running About dialog, set at WM_INITDIALOG and never cleared.
extern CAboutDlg* g_pAboutDlg;
