// Activation, focus, the foreground window and the mouse capture.
#include "platform/kernel/thread_id.h"
#include "platform/user/activation.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user_state.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

// Only the windows of the calling thread count as its active or focus window.
HWND OfThisThread(HWND hwnd) {
    Window* w = User().windows.Get(hwnd);
    return w != nullptr && w->thread == CurrentThreadId() ? hwnd : nullptr;
}

bool IsLocal(HWND hwnd) {
    auto lock = LockUser();
    return User().windows.Get(hwnd) != nullptr;
}

}  // namespace

HWND GetForegroundWindow() {
    auto lock = LockUser();
    return User().active;
}

BOOL SetForegroundWindow(HWND hWnd) {
    if (!IsLocal(hWnd)) {
        if (auto result = ForwardSetForeground(hWnd)) return *result;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ActivateWindow(hWnd);
    return TRUE;
}

HWND GetActiveWindow() {
    auto lock = LockUser();
    return OfThisThread(User().active);
}

HWND SetActiveWindow(HWND hWnd) {
    if (!IsLocal(hWnd)) {
        if (auto result = ForwardSetActive(hWnd)) return *result;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return ActivateWindow(hWnd);
}

HWND GetFocus() {
    auto lock = LockUser();
    return OfThisThread(User().focus);
}

HWND SetFocus(HWND hWnd) {
    if (hWnd != nullptr && !IsLocal(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return SetFocusWindow(hWnd);
}

HWND GetCapture() {
    auto lock = LockUser();
    return OfThisThread(User().capture);
}

HWND SetCapture(HWND hWnd) {
    auto lock = LockUser();
    HWND old = User().capture;
    User().capture = User().windows.Get(hWnd) != nullptr ? hWnd : nullptr;
    return old;
}

BOOL ReleaseCapture() {
    auto lock = LockUser();
    User().capture = nullptr;
    return TRUE;
}
