// Activation, focus, the foreground window and the mouse capture.
#include "platform/kernel/thread_id.h"
#include "platform/user/activation.h"
#include "platform/user/any_window.h"
#include "platform/user/window_lock.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

// Only the windows of the calling thread count as its active or focus window.
HWND OfThisThread(const WindowLock& lock, HWND hwnd) {
    const Window* w = lock.Find(hwnd);
    // The user state is shared between threads, so a window owned by another thread reads as null
    // here.
    return w != nullptr && w->thread == CurrentThreadId() ? hwnd : nullptr;
}

}  // namespace

HWND GetForegroundWindow() {
    WindowLock lock;
    // Not narrowed to the calling thread, unlike GetActiveWindow, which reads the same field.
    return lock.user().active;
}

BOOL SetForegroundWindow(HWND hWnd) {
    // The local branch reports TRUE whatever ActivateWindow returns.
    return ActOnAnyWindow(
        hWnd,
        [&] {
            ActivateWindow(hWnd);
            return TRUE;
        },
        [&] { return ForwardSetForeground(hWnd); }, FALSE);
}

HWND GetActiveWindow() {
    WindowLock lock;
    return OfThisThread(lock, lock.user().active);
}

HWND SetActiveWindow(HWND hWnd) {
    return ActOnAnyWindow(
        hWnd, [&] { return ActivateWindow(hWnd); }, [&] { return ForwardSetActive(hWnd); },
        nullptr);
}

HWND GetFocus() {
    WindowLock lock;
    return OfThisThread(lock, lock.user().focus);
}

HWND SetFocus(HWND hWnd) {
    // Null skips the check and is passed on as a request for no focus window. The lock taken for
    // the check is released before SetFocusWindow is called.
    if (hWnd != nullptr) {
        WindowLock lock;
        if (lock.Require(hWnd) == nullptr) return nullptr;
    }
    return SetFocusWindow(hWnd);
}

HWND GetCapture() {
    WindowLock lock;
    return OfThisThread(lock, lock.user().capture);
}

HWND SetCapture(HWND hWnd) { return SetCaptureWindow(hWnd); }

BOOL ReleaseCapture() {
    // A null window ends the capture; the result is TRUE even when nothing was captured.
    SetCaptureWindow(nullptr);
    return TRUE;
}
