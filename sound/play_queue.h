// The sound player: one player of the audio library "Audiodll.dll" and the queue of files it
// plays one after another, advancing on the library's end notification. CMainDlg is one, so
// every window that sounds has one: the main window its own, the dialogs a whole CMainDlg of
// their own.
#pragma once

#include <deque>
#include <string>

#include "windows.h"

// Which window owns a sound player: it decides what happens when the queue runs dry.
#define PO_MAIN 1
#define PO_SOUNDEDIT 2
#define PO_ALARM 3
#define PO_COUNTDOWN 4

// No wave volume saved (m_dwVolume).
#define VOLUME_NONE ((DWORD)-2)

// What InitAudio found.
#define AUDIO_PLAYER_OPEN 1    // the player is open
#define AUDIO_NO_PLAYER 0      // the library gave out no player
#define AUDIO_NO_LIBRARY (-1)  // no library: "Audiodll.dll" did not load or lacks an entry point

class CPlayQueue {
public:
    CPlayQueue();
    // Closes the player before the queue goes.
    ~CPlayQueue();

    // Opens the player and has hwnd told of the end of each file. Each owner calls it once,
    // at WM_INITDIALOG, and decides itself whether a missing library is worth a message.
    // Returns AUDIO_PLAYER_OPEN, AUDIO_NO_PLAYER or AUDIO_NO_LIBRARY.
    int InitAudio(HWND hwnd);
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

    std::deque<std::u16string> m_queue;  // sound files still to play; the front one plays
    DWORD m_hPlayer;                     // the audio library's player, 0 when none
    bool m_bStopRequested;               // the next end of play empties the queue
    DWORD m_dwVolume;  // wave volume to give back after playback; -2 when none is saved
    // The window InitAudio was given. Without a player each file "ends" at once with a
    // notification to it, so that a series never stays queued and holds back the next.
    HWND m_hwndNotify = NULL;
};
