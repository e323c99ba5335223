// The options: start with the phone, the Start menu's shortcut, the clock in the title bar
// with its weekday, the opening animation, and the double-press announce key with its code,
// typed or captured. Two of them are files rather than settings: the shortcuts, which OK
// creates or deletes (never rewrites). Cancel writes nothing and touches no file.
#pragma once

#include "app/my_dialog.h"
#include "settings/context_mgr.h"
#include "windows.h"

// DoModal's results.
#define SET_RESULT_OK 1
#define SET_RESULT_CANCEL 2

class CSetDlg : public MyDialog {
public:
    ~CSetDlg() override;

    // Runs template IDD_SET modally over hwndOwner; returns m_nResult.
    int DoModal(HWND hwndOwner);

    BOOL OnInitDialog(HWND hDlg);
    void OnCommand(WPARAM wParam);
    void OnSize(HWND hDlg, LPARAM lParam);

    int m_nResult = 0;         // SET_RESULT_OK or SET_RESULT_CANCEL
    BYTE m_bScreenWarned = 0;  // the unsupported-screen message was shown
    CContextMgr m_ctx;         // this dialog's image of the settings

private:
    void OnOK();
    // Makes or deletes one shortcut as its check box says.
    void ApplyLink(int nCheckId, BOOL bHavePath, LPWSTR pszLink, LPWSTR pszTarget);
    void EnableKeyCode(BOOL bEnable);
};

INT_PTR SetDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running options dialog, set at WM_INITDIALOG.
extern CSetDlg* g_pSetDlg;
