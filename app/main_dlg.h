// The main window controller: the one long-lived, usually hidden, modal dialog of the
// program. It owns the state the scheduler, the sound player, the tray icons and the hotkey
// share, receives the one-second heartbeat as UM_TICK, switches its list between the task
// slots and the sound categories, dispatches the soft-key commands, opens the editors for a
// row and carries out the ordered exit.
//
// It is a sound player too (sound/play_queue.h): dialogs that play sounds hold a whole
// CMainDlg of their own for it; only the object WinMain builds is bound to the main window.
#pragma once

#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "settings/context_mgr.h"
#include "sound/play_queue.h"
#include "windows.h"

// Private messages of the main window. The audio library's end of a file, UM_AUDIO_NOTIFY,
// is declared with the library.
#define UM_SHOW_MAIN (WM_USER + 138)  // from a second start: show yourself
#define UM_TICK (WM_USER + 1000)      // the heartbeat, once a second

class CMainDlg : public MyDialog, public CPlayQueue {
public:
    // Loads the settings and finds the main window by its title.
    CMainDlg();

    // WM_INITDIALOG: soft keys, audio, the optional opening animation, timer 1000, the task
    // list, the tray icons and the announce key. Returns FALSE.
    BOOL OnInitDialog(HWND hDlg);
    void OnCommand(HWND hDlg, WPARAM wParam);
    void OnTimer(HWND hDlg, UINT_PTR nTimer);
    void OnNotify(HWND hDlg, LPNMHDR pnmh);
    // The scheduler's second: evaluates the task slots against the local time
    // (scheduler/on_tick.cpp).
    void OnTick(HWND hDlg);

    // Brings the main window, and the dialog active over it, to the front.
    void ShowMainWindow();
    // Opens the editor of a row of the list showing; row -1 does nothing.
    void ActivateItem(HWND hDlg, int row);

    // The dialog grows from its centre in squares of 3 more pixels a side each step.
    void PlayOpeningAnimation(HWND hDlg);
    // Timer 1000: the multimedia timer that sends UM_TICK once a second.
    void StartHeartbeat();
    // "退出": everything the program holds is given back, then the dialog ends.
    void ExitProgram(HWND hDlg);
    // "设置": the options, and after their OK the settings read again, the tray redrawn and
    // the announce key taken anew, with a message when it cannot be.
    void OnOptions(HWND hDlg);
    // A snooze of task slot nSlot is over: the alarm again, unless one is open already.
    void OnSnoozeTimer(HWND hDlg, int nSlot);

    // The main window's event sounds (sound/event_sounds.h), run only while m_queue is
    // empty; hDlg is the main window, owner of timer IDT_VIBRATE_STOP.
    void PlayReport(HWND hDlg);    // the hourly chime
    void PlayHalf(HWND hDlg);      // the half-hour chime
    void AnnounceTime(HWND hDlg);  // the time now, on demand

    HWND m_hwndMain;             // the main window as found by its title when the object was built
    NOTIFYICONDATA m_nidHour;    // the tray clock's hour icon (tray/tray_clock.h)
    NOTIFYICONDATA m_nidMinute;  // the tray clock's minute icon
    HICON m_hIconHour;           // the icon each record shows, NULL until the first build
    HICON m_hIconMinute;
    BOOL m_bTrayAdded;      // both tray icons are in the tray
    BOOL m_bStartHidden;    // started with "Hide": hide when timer 1000 fires
    BOOL m_bHotKeyPending;  // the first press of the announce key was seen
    UINT m_uTimerEvent;     // the heartbeat's multimedia timer event, 0 when none
    BOOL m_bSoundList;      // the list shows the sound categories
    HWND m_hwndMenuMain;    // soft-key bar IDR_MAIN_BAR, with the task list
    HWND m_hwndMenuSound;   // soft-key bar IDR_SOUND_BAR, with the sound list
    CContextMgr m_ctx;      // the main window's image of the settings
};

// The dialog procedure of template IDD_MAIN.
INT_PTR MainDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The multimedia timer's callback, on the timer's own thread: sends UM_TICK to the main
// window and waits until the dialog thread has handled it. Its arguments are not read.
void CALLBACK TickProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// The running main window's object, set at WM_INITDIALOG and never cleared.
extern CMainDlg* g_pMainDlg;
