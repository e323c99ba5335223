/*
 * Runs the shell's windows on a thread of their own and hands their handles to other threads.
 * Start creates the thread and waits on an event; RunThread makes the tray and home windows,
 * publishes them under lock_, sets the event and then pumps messages until Stop posts WM_QUIT. The
 * shell's thread takes lock_ too, so Stop, ShowHome and VolumeKey let go of it before they wait or
 * call out.
 */
#include "platform/shell/shell.h"

#include "platform/shell/contacts_window.h"
#include "platform/shell/home_screen_window.h"
#include "platform/shell/message_box_bar.h"
#include "platform/shell/notification_area.h"
#include "platform/shell/profile_applet.h"
#include "platform/shell/tray_window.h"
#include "platform/shell/window_facts.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

Shell& Shell::Instance() {
    static Shell shell;
    return shell;
}

bool Shell::Start() {
    {
        // Claimed before the work begins, so a second Start returns false at once instead of
        // making a second thread.
        std::lock_guard guard(lock_);
        if (started_) return false;
        started_ = true;
    }
    NotificationArea::Instance().SetChangeListener([] { NoteScreenChanged(); });
    RegisterProfileApplet();
    InstallMessageBoxBars();
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        // Stored before the thread exists, because RunThread picks the event up from here.
        std::lock_guard guard(lock_);
        ready_ = ready;
    }
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &Shell::ThreadMain, this, 0, &id);
    if (thread == nullptr) {
        CloseHandle(ready);
        std::lock_guard guard(lock_);
        ready_ = nullptr;
        started_ = false;
        return false;
    }
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    std::lock_guard guard(lock_);
    ready_ = nullptr;
    thread_ = thread;
    threadId_ = id;
    if (tray_ == nullptr || home_ == nullptr) {
        // The thread gave up and has ended (or is ending) by itself.
        RemoveMessageBoxBars();
        // Waiting with lock_ held does not block the thread: after setting the event, the failing
        // path of RunThread takes no lock.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
        started_ = false;
        return false;
    }
    return true;
}

// Must be called from a thread other than the shell's, which would otherwise wait for its own end.
void Shell::Stop() {
    HANDLE thread = nullptr;
    DWORD id = 0;
    {
        std::lock_guard guard(lock_);
        if (!started_ || thread_ == nullptr) return;
        thread = thread_;
        id = threadId_;
    }
    RemoveMessageBoxBars();
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The icons lived in the shell; a new one starts without them.
    NotificationArea::Instance().Clear();
    std::lock_guard guard(lock_);
    thread_ = nullptr;
    threadId_ = 0;
    tray_ = nullptr;
    home_ = nullptr;
    started_ = false;
}

bool Shell::Running() const {
    std::lock_guard guard(lock_);
    return started_ && thread_ != nullptr;
}

HWND Shell::Tray() const {
    std::lock_guard guard(lock_);
    return tray_;
}

HWND Shell::Home() const {
    std::lock_guard guard(lock_);
    return home_;
}

void Shell::ShowHome() {
    const HWND home = Home();
    if (home == nullptr) return;
    SetWindowPos(home, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(home);
}

void Shell::SetVolumeKeyHandler(std::function<void(bool up, bool released)> handler) {
    std::lock_guard guard(lock_);
    volumeKeys_ = std::move(handler);
}

void Shell::VolumeKey(bool up, bool released) {
    std::function<void(bool, bool)> handler;
    {
        std::lock_guard guard(lock_);
        // The copy is called after the lock is gone, so the handler may itself call the shell or
        // set another handler.
        handler = volumeKeys_;
    }
    if (handler) handler(up, released);
}

DWORD Shell::ThreadMain(LPVOID self) {
    static_cast<Shell*>(self)->RunThread();
    return 0;
}

void Shell::RunThread() {
    HWND tray = CreateTrayWindow();
    HWND home = tray != nullptr ? CreateHomeScreenWindow() : nullptr;
    HANDLE ready = nullptr;
    {
        std::lock_guard guard(lock_);
        tray_ = tray;
        home_ = home;
        ready = ready_;
    }
    if (tray == nullptr || home == nullptr) {
        if (tray != nullptr) DestroyWindow(tray);
        SetEvent(ready);
        return;
    }
    SetEvent(ready);
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    CloseContactsWindow();
    // A window can be destroyed only by the thread that made it, so this is done here and not in
    // Stop.
    DestroyWindow(home);
    DestroyWindow(tray);
}

}  // namespace platform
