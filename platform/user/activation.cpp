/*
 * Moves the activation, the focus and the capture between windows, all three kept in the shared
 * user state. Changes are made under the user lock, and the windows concerned are sent their
 * messages after it is released. ActivateWindow and SetFocusWindow read the state again between
 * messages, because a handler may have changed it. The two also call each other: an activated
 * window without the focus inside it is given it, and a window given the focus has its root
 * activated first.
 */
#include "platform/user/activation.h"

#include <string>

#include "platform/hardware/event_log.h"
#include "platform/kernel/utf_convert.h"
#include "platform/user/messaging.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"
#include "platform/user/window_positioner.h"

namespace platform {

namespace {

// The enabled, shown window that `w` owns and that is highest in the z-order, found
// through nested owners: a disabled window's modal dialog.
Window* EnabledPopupLocked(Window* w) {
    UserState& user = User();
    // The walk ends at the first enabled window or where no shown popup is found; the limit of 16
    // stops it should owners form a ring.
    for (int depth = 0; depth < 16 && w != nullptr && w->IsDisabledStyle(); ++depth) {
        Window* next = nullptr;
        for (Window* candidate : user.windows.TopLevelWindows()) {
            if (candidate->owner == w->hwnd && !candidate->destroying &&
                candidate->IsVisibleStyle()) {
                next = candidate;
                break;
            }
        }
        if (next == nullptr) break;
        w = next;
    }
    return w;
}

bool CanTakeActivation(const Window* w) {
    return w != nullptr && !w->destroying && w->IsVisibleStyle() && !w->IsDisabledStyle() &&
           (w->exStyle & WS_EX_NOACTIVATE) == 0 && !w->IsChild();
}

}  // namespace

HWND ActivateWindow(HWND hwnd) {
    HWND target = nullptr;
    HWND previous = nullptr;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Root(user.windows.Get(hwnd));
        if (w == nullptr || w->destroying) return nullptr;
        w = EnabledPopupLocked(w);
        target = w->hwnd;
        previous = user.active;
        if (previous == target) {
            BringToTopLocked(w);
            return previous;
        }
        user.active = target;
        BringToTopLocked(w);
        LogWindowEventLocked("activate", w);
    }
    if (previous != nullptr && IsWindow(previous))
        SendToWindow(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(target));
    {
        auto lock = LockUser();
        // The handler of WM_ACTIVATE may have activated another window; that later change stands,
        // and this target is not told it is active.
        if (User().active != target) return previous;
    }
    SendToWindow(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
    bool focusOutside = false;
    {
        auto lock = LockUser();
        UserState& user = User();
        // A handler may have moved the focus into the window already, and then it is left there.
        focusOutside = user.active == target &&
                       (user.focus == nullptr || !user.windows.IsAncestor(target, user.focus));
    }
    // The window took no focus of its own: it gets it itself.
    if (focusOutside) SetFocusWindow(target);
    return previous;
}

void ActivateOther(HWND leaving) {
    HWND next = nullptr;
    HWND oldActive = nullptr;
    HWND oldFocus = nullptr;
    {
        auto lock = LockUser();
        UserState& user = User();
        const bool focusInside =
            user.focus != nullptr && user.windows.IsAncestor(leaving, user.focus);
        if (user.active != leaving && !focusInside) return;
        if (user.active != leaving) {
            // Only the focus was inside (a child going): it moves to the parent.
            Window* w = user.windows.Get(leaving);
            HWND parent = w != nullptr && w->IsChild() ? w->parent : nullptr;
            lock.unlock();
            SetFocusWindow(parent);
            return;
        }
        Window* w = user.windows.Get(leaving);
        Window* owner = w != nullptr ? user.windows.Get(w->owner) : nullptr;
        // The owner comes first, so closing a dialog returns to the window it belongs to;
        // otherwise the first window in the list that can be activated is taken.
        if (CanTakeActivation(owner)) {
            next = owner->hwnd;
        } else {
            for (const Window* candidate : user.windows.TopLevelWindows()) {
                if (candidate->hwnd != leaving && CanTakeActivation(candidate)) {
                    next = candidate->hwnd;
                    break;
                }
            }
        }
        // Nothing can take over, so both are cleared under the lock and the old holders are told
        // afterwards.
        if (next == nullptr) {
            oldActive = user.active;
            oldFocus = user.focus;
            user.active = nullptr;
            user.focus = nullptr;
        }
    }
    // The state still names the leaving window as active, so ActivateWindow sends it WA_INACTIVE.
    if (next != nullptr) {
        ActivateWindow(next);
        return;
    }
    if (oldActive != nullptr && IsWindow(oldActive))
        SendToWindow(oldActive, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    if (oldFocus != nullptr && IsWindow(oldFocus)) SendToWindow(oldFocus, WM_KILLFOCUS, 0, 0);
}

// Null is returned both when the window is refused and when nothing had the focus before.
HWND SetFocusWindow(HWND hwnd) {
    HWND previous = nullptr;
    {
        auto lock = LockUser();
        UserState& user = User();
        if (hwnd != nullptr) {
            Window* w = user.windows.Get(hwnd);
            if (w == nullptr || w->destroying || !user.windows.IsEnabledTree(w)) return nullptr;
            Window* root = user.windows.Root(w);
            if (user.active != root->hwnd) {
                const HWND rootHwnd = root->hwnd;
                lock.unlock();
                ActivateWindow(rootHwnd);
                lock.lock();
                // Handlers may have run while the lock was free: the activation may have gone to
                // another window, for instance an enabled popup of the root, or the window may be
                // gone. The pointers found before are not used again.
                if (user.active != rootHwnd || user.windows.Get(hwnd) == nullptr) return nullptr;
            }
        }
        previous = user.focus;
        if (previous == hwnd) return previous;
        user.focus = hwnd;
    }
    if (previous != nullptr && IsWindow(previous))
        SendToWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    {
        auto lock = LockUser();
        // If the WM_KILLFOCUS handler moved the focus on, a WM_SETFOCUS for this window would be
        // out of date.
        if (User().focus != hwnd) return previous;
    }
    if (hwnd != nullptr) SendToWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND SetCaptureWindow(HWND hwnd) {
    auto lock = LockUser();
    UserState& user = User();
    const HWND old = user.capture;
    // A handle with no window behind it releases the capture.
    user.capture = user.windows.Get(hwnd) != nullptr ? hwnd : nullptr;
    return old;
}

}  // namespace platform
