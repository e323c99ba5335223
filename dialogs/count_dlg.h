// The countdown before a timed action (radio off or on, restart, shutdown, profile switch):
// the action's name and the seconds left in very large type, the countdown sound or a
// vibration, and two soft keys. Zero or "立即执行" carry the action out; "停止执行" does not.
#pragma once

#include "app/main_dlg.h"
#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "windows.h"

// The seconds the user has to stop the action.
#define COUNTDOWN_SECONDS 10

class CCountDlg : public MyDialog {
public:
    // A saved volume not given back leaves the saved volumes of the sounds still playing.
    ~CCountDlg() override;

    // Runs template IDD_COUNT over hwndOwner with pszCaption (kept by the caller) as the action's
    // name; returns m_bExecute.
    BOOL DoModal(HWND hwndOwner, LPCWSTR pszCaption);

    BOOL OnInitDialog(HWND hDlg);
    // Lays the two texts out in the client area of lParam's size.
    static void OnSize(HWND hDlg, LPARAM lParam);
    void OnTimer(HWND hDlg, UINT_PTR nTimer);
    void OnCommand(HWND hDlg, UINT id);
    // The countdown's sound or its two-second vibration, as its volume mode and sound file
    // say; saves the volume into m_dwOldVolume first.
    void PlayCount(HWND hDlg);
    // Every way out: no more sound or vibration, the saved volume back, the dialog closed.
    void Finish(HWND hDlg);

    DWORD m_dwOldVolume = 0xFFFFFFFE;  // saved when the countdown sound starts; -2: none
    int m_nCount = COUNTDOWN_SECONDS;  // seconds left
    LPCWSTR m_pszCaption = nullptr;    // the action's name; not owned
    BOOL m_bExecute = FALSE;           // the outcome: carry the action out
    CMainDlg m_player;                 // the countdown's own sound player, PO_COUNTDOWN
};

INT_PTR CountDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running countdown, set at WM_INITDIALOG and never cleared.
extern CCountDlg* g_pCountDlg;
