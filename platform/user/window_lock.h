#pragma once

#include "platform/kernel/kernel_mutex.h"
#include "platform/user/user_state.h"

namespace platform {

// The window manager's lock, held for one call, with the state it guards: how a function
// takes the lock and looks its handles up. It is held from construction until `Unlock`
// or the end of the scope; no window procedure is ever called while it is held.
class WindowLock {
public:
    // The window of this process the handle names, or null.
    Window* Find(HWND hwnd) const { return user_.windows.Get(hwnd); }
    // The same; null also makes ERROR_INVALID_WINDOW_HANDLE the thread's last error.
    Window* Require(HWND hwnd) const;

    UserState& user() const { return user_; }
    WindowTable& windows() const { return user_.windows; }
    // For the waits and messaging functions that take the lock itself.
    KernelLock& kernel() { return lock_; }
    // Gives the lock up before the call goes on to work that takes it again.
    void Unlock() { lock_.unlock(); }

private:
    KernelLock lock_ = LockUser();
    UserState& user_ = User();
};

// The same lock held only to look: it gives the state read-only, and its release skips
// the waiters' re-check, which nothing read can have made true. Asking about a window
// (is it one, is it visible, its class) is the commonest call there is.
class WindowReadLock {
public:
    const Window* Find(HWND hwnd) const { return user_.windows.Get(hwnd); }
    const UserState& user() const { return user_; }
    const WindowTable& windows() const { return user_.windows; }

private:
    KernelReadLock lock_ = LockUserToRead();
    const UserState& user_ = User();
};

}  // namespace platform
