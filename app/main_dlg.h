// The main window controller: the one long-lived, usually hidden, modal dialog of the
// program. It owns the state the scheduler, the sound player, the tray icons and the hotkey
// share, receives the one-second heartbeat as UM_TICK, switches its list between the task
// slots and the sound categories, dispatches the soft-key commands, opens the editors for a
// row and carries out the ordered exit.
//
// Dialogs that play sounds hold a whole CMainDlg of their own for its player; only the
// object WinMain builds is bound to the main window.
#pragma once

#include <deque>
#include <string>

#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "settings/context_mgr.h"
#include "windows.h"

class CMainDlg : public MyDialog {
public:
    // Loads the settings and finds the main window by its title.
    CMainDlg();
    ~CMainDlg() override;

    // WM_INITDIALOG: soft keys, audio, the optional opening animation, timer 1000, the task
    // list, the tray icons and the announce key. Returns FALSE.
    BOOL OnInitDialog(HWND hDlg);
    void OnCommand(HWND hDlg, WPARAM wParam);
    void OnTimer(HWND hDlg, UINT_PTR nTimer);
    void OnNotify(HWND hDlg, LPNMHDR pnmh);
    // The scheduler's second: evaluates the task slots against the local time.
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
    // A snooze of task slot nSlot is over: the alarm again, unless one is open already.
    void OnSnoozeTimer(HWND hDlg, int nSlot);

    // The sound player (sound/play_queue.cpp). Every window that plays sound has one: the
    // main window its own, the dialogs a whole CMainDlg of their own.
    // Opens the player and has hwnd told of the end of each file. Each owner calls it once,
    // at WM_INITDIALOG. FALSE when there is no player (no library, or it refused one).
    BOOL InitAudio(HWND hwnd);
    // Queues a copy of pszPath when it names a file; anything else is left out silently.
    void AddPlayFile(LPCWSTR pszPath);
    // Starts the "Close" run of the program, then plays the front of the queue.
    void StartPlay();
    void PlayFile(LPCWSTR pszPath);
    // Stops the file that plays and empties the queue.
    void StopPlay();
    // UM_AUDIO_NOTIFY: the front file has ended; the next one plays, or, with the queue
    // empty, the owner's end action runs (nOwner PO_*, hwnd the alarm dialog's window).
    LRESULT OnPlayEnd(WPARAM wParam, LPARAM lParam, int nOwner, HWND hwnd);
    // Closes and ends the player; part of the destructor.
    void CloseAudio();

    // The spoken time of pszTime ("HH" or "HH:MM") queued, after the intro with bIntro.
    void SpeakTime(LPCWSTR pszTime, BOOL bIntro);
    // The main window's event sounds (sound/event_sounds.cpp), run only while m_queue is
    // empty; hDlg is the main window, owner of timer IDT_VIBRATE_STOP.
    void PlayReport(HWND hDlg);    // the hourly chime
    void PlayHalf(HWND hDlg);      // the half-hour chime
    void AnnounceTime(HWND hDlg);  // the time now, on demand

    std::deque<std::u16string> m_queue;  // sound files still to play; the front one plays
    DWORD m_hPlayer;                     // the audio library's player, 0 when none
    bool m_bStopRequested;               // the next end of play empties the queue
    HWND m_hwndMain;   // the main window as found by its title when the object was built
    DWORD m_dwVolume;  // wave volume to give back after playback; -2 when none is saved
    // The tray icon records m_nidHour, m_nidMinute and their icons come with the tray clock.
    BOOL m_bTrayAdded;           // both tray icons are in the tray
    BOOL m_bStartHidden;         // started with "Hide": hide when timer 1000 fires
    BOOL m_bHotKeyPending;       // the first press of the announce key was seen
    UINT m_uTimerEvent;          // the heartbeat's multimedia timer event, 0 when none
    BOOL m_bSoundList;           // the list shows the sound categories
    HWND m_hwndMenuMain;         // soft-key bar 102, with the task list
    HWND m_hwndMenuSound;        // soft-key bar 174, with the sound list
    BOOL m_bReportAudioMissing;  // only the main window reports a missing audio library
    CContextMgr m_ctx;           // the main window's image of the settings
    // The window InitAudio was given. Without a player each file "ends" at once with a
    // notification to it, so that a series never stays queued and holds back the next.
    HWND m_hwndNotify = NULL;
};

// No wave volume saved (m_dwVolume).
#define VOLUME_NONE ((DWORD)-2)

// The dialog procedure of template 101.
INT_PTR MainDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The multimedia timer's callback, on the timer's own thread: sends UM_TICK to the main
// window and waits until the dialog thread has handled it. Its arguments are not read.
void CALLBACK TickProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// The running main window's object, set at WM_INITDIALOG and never cleared.
extern CMainDlg* g_pMainDlg;
