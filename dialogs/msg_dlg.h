// The program's message box and, with soft-key bar 177, its alarm dialog. The bar the
// caller passes selects the form: 104 shows a title and a text closed with "确定"; 177 is
// the alarm, which draws the time as its heading and returns the snooze minutes chosen.
#pragma once

#include "app/main_dlg.h"
#include "app/my_dialog.h"
#include "windows.h"

#define IDD_MSG 134
#define IDC_MSG_TEXT 1045

// The two forms, by their soft-key bars.
#define IDR_MSG_BAR_OK 104
#define IDR_MSG_BAR_ALARM 177

// Commands of the alarm form's bar: done, and the snooze entries of "推迟".
#define IDM_ALARM_DONE 40081
#define IDM_ALARM_SNOOZE 40073
#define IDM_SNOOZE_01 40082
#define IDM_SNOOZE_05 40083
#define IDM_SNOOZE_10 40084
#define IDM_SNOOZE_30 40085
#define IDM_SNOOZE_60 40086

// Timers of the alarm form's window.
#define IDT_ALARM_VIBRATE_OFF 1
#define IDT_ALARM_VIBRATE_ON 2
#define IDT_ALARM_REPLAY 3

class CMsgDlg : public MyDialog {
public:
    // Stores the three values and runs template 134 modally; returns m_nResult.
    int DoModal(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszTitle, int nMenuBar);

    BOOL OnInitDialog(HWND hDlg);
    void OnSize(HWND hDlg, LPARAM lParam);
    void OnPaint(HWND hDlg);
    void OnTimer(HWND hDlg, UINT_PTR nTimer);
    void OnCommand(HWND hDlg, UINT id);

    bool IsAlarm() const { return m_nMenuBar == IDR_MSG_BAR_ALARM; }

    // The alarm's sound, with a replay about a second after each end, or its pulsed
    // vibration, as the alarm's volume mode and sound file say; once, at WM_INITDIALOG,
    // after the player is open and the volume saved.
    void PlayAlarm(HWND hDlg);
    // The pulsed vibration: on for a second (timer 1), off for half a second (timer 2).
    void StartPulses(HWND hDlg);
    // Every way out of the alarm: no more sound or pulses, and the saved volume comes back.
    void StopAlarm(HWND hDlg);

    DWORD m_dwOldVolume = 0;             // wave volume saved when the alarm starts
    LPCWSTR m_pszText = nullptr;         // not owned; may be null
    LPCWSTR m_pszTitle = nullptr;        // not owned
    int m_nMenuBar = IDR_MSG_BAR_OK;     // 104 or 177
    int m_nResult = 0;                   // 1 OK, 2 Cancel; the snooze minutes in the alarm form
    CMainDlg m_player;                   // the alarm's own sound player, owner kind PO_ALARM
    WCHAR m_szAlarmFile[MAX_PATH] = {};  // full path of the alarm sound
};

INT_PTR MsgDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running message dialog, set at WM_INITDIALOG and never cleared.
extern CMsgDlg* g_pMsgDlg;

// Shows the message dialog over hwndOwner and returns its outcome: 1 after "确定" in the
// message form, the snooze minutes (0 for "完成") in the alarm form. pszText may be null.
int ShowMessage(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszTitle, int nMenuBar);
