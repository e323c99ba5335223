#pragma once

#include <functional>
#include <mutex>

#include "wintypes.h"

namespace platform {

// The phone's shell in the process that owns the screen: on a thread of its own, the
// "Tray" window, which holds the shell's keys as hotkeys (the soft keys, Back, Home, the
// volume keys and the record key), and the home screen with its soft-key bar, shown when
// no program window is in front. The title bar and the soft-key bar of the window in
// front are drawn over the screen's windows by ShellChrome.
class Shell {
public:
    // The ids under which the "Tray" window holds its keys (MOD_KEYUP, so that presses
    // and releases both arrive).
    static constexpr int kHotkeySoftLeft = 0;
    static constexpr int kHotkeySoftRight = 1;
    static constexpr int kHotkeyBack = 2;
    static constexpr int kHotkeyVolumeUp = 3;
    static constexpr int kHotkeyVolumeDown = 4;
    static constexpr int kHotkeyRecord = 5;
    static constexpr int kHotkeyHome = 6;

    static Shell& Instance();

    // Starts the shell's thread and waits until its windows are up. False when it runs
    // already or its windows cannot be made. Call it on a platform thread.
    bool Start();
    // Ends the thread and its windows; nothing when it does not run.
    void Stop();
    bool Running() const;

    HWND Tray() const;
    HWND Home() const;
    // Brings the home screen to the front, as Home and Back do.
    void ShowHome();

    // Where a press or release of the volume keys goes (the sound module's business);
    // without one they do nothing. Called on the shell's thread.
    void SetVolumeKeyHandler(std::function<void(bool up, bool released)> handler);
    void VolumeKey(bool up, bool released);

private:
    Shell() = default;
    static DWORD ThreadMain(LPVOID self);
    void RunThread();

    mutable std::mutex lock_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE ready_ = nullptr;
    bool started_ = false;
    HWND tray_ = nullptr;
    HWND home_ = nullptr;
    std::function<void(bool, bool)> volumeKeys_;
};

}  // namespace platform
