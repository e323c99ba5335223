// The program's message box and, with soft-key bar IDR_MSG_BAR_ALARM, its alarm dialog. The
// bar the caller passes selects the form: IDR_MSG_BAR_OK shows a title and a text closed with
// "确定"; IDR_MSG_BAR_ALARM is the alarm, which draws the time as its heading, sounds or
// pulses the vibrator, and returns the snooze minutes chosen.
#pragma once

#include "app/main_dlg.h"
#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "windows.h"

class CMsgDlg : public MyDialog {
public:
    // A saved volume not given back leaves the saved volumes of the sounds still playing.
    ~CMsgDlg() override;

    // Stores the three values and runs template IDD_MSG modally; returns m_nResult.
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
    // The pulsed vibration: on for a second (timer IDT_ALARM_VIBRATE_OFF), off for half a
    // second (timer IDT_ALARM_VIBRATE_ON).
    void StartPulses(HWND hDlg);
    // Every way out of the alarm: no more sound or pulses, and the saved volume comes back.
    void StopAlarm(HWND hDlg);

    DWORD m_dwOldVolume = 0;             // wave volume saved when the alarm starts
    LPCWSTR m_pszText = nullptr;         // not owned; may be null
    LPCWSTR m_pszTitle = nullptr;        // not owned
    int m_nMenuBar = IDR_MSG_BAR_OK;     // IDR_MSG_BAR_OK or IDR_MSG_BAR_ALARM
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
