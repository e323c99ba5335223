/*
 * Applies moves, resizes, reordering and visibility changes, and works out what has to be redrawn.
 * ShowWindowCommand turns a show command into flags for SetWindowPosition, which works in two
 * locked stages with WM_WINDOWPOSCHANGING sent between them. No lock is held while a message is
 * sent, so the window is looked up again by handle afterwards. A top-level window has its own
 * surface, so moving it changes the screen but needs no repaint; a child shares its root's
 * surface, so its old and new places are exposed.
 */
#include "platform/user/window_positioner.h"

#include <algorithm>
#include <vector>

#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "winbase.h"

namespace platform {

namespace {

void ReorderTopLevelLocked(Window* w, HWND insertAfter) {
    // The topmost bit is changed before the raise, because RaiseTopLevel chooses the band from it.
    // A handle or HWND_BOTTOM goes to RestackTopLevel, which moves this window alone.
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        BringToTopLocked(w);
        return;
    }
    User().windows.RestackTopLevel(w, insertAfter);
}

}  // namespace

void BringToTopLocked(Window* window) {
    UserState& user = User();
    if (window->IsChild()) {
        user.windows.RestackChild(window, HWND_TOP);
        // The child may have been partly covered by siblings, so all of it is drawn again, in its
        // own window coordinates.
        ExposeLocked(window, Region(RECT{0, 0, window->rect.right - window->rect.left,
                                         window->rect.bottom - window->rect.top}));
        return;
    }
    // If the window was already on top nothing is reported, which saves a new picture of the
    // screen.
    if (user.windows.RaiseTopLevel(window)) {
        user.DirectoryChanged();
        user.ScreenChanged();
    }
}

BOOL SetWindowPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    pos.x = x;
    pos.y = y;
    pos.cx = std::max(0, cx);
    pos.cy = std::max(0, cy);
    {
        WindowLock lock;
        const Window* w = lock.Require(hwnd);
        if (w == nullptr) return FALSE;
        const bool visible = w->IsVisibleStyle();
        // A request for the state the window is already in is dropped, so showing a visible window
        // does not count as a change.
        if (visible) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        if (!visible) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
            flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        // A window at (10, 20) that is asked to go to (10, 20) gets SWP_NOMOVE, as if the caller
        // had passed it.
        if (w->rect.left == x && w->rect.top == y) flags |= SWP_NOMOVE;
        if (w->rect.right - w->rect.left == pos.cx && w->rect.bottom - w->rect.top == pos.cy)
            flags |= SWP_NOSIZE;
        if (w->IsChild()) flags |= SWP_NOACTIVATE;
        // Ignored coordinates are replaced by the real ones, so the procedure is told the window's
        // true place and size.
        if (flags & SWP_NOMOVE) {
            pos.x = w->rect.left;
            pos.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            pos.cx = w->rect.right - w->rect.left;
            pos.cy = w->rect.bottom - w->rect.top;
        }
    }
    pos.flags = flags;
    if ((flags & SWP_NOSENDCHANGING) == 0)
        SendToWindow(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    bool hidden = false;
    bool shown = false;
    bool topLevel = false;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hwnd);
        // The procedure may have destroyed the window while the lock was free.
        if (w == nullptr) return FALSE;
        // The procedure may have changed the position it was told of.
        flags = pos.flags;
        const RECT old = w->rect;
        const bool wasVisible = w->IsVisibleStyle();
        if ((flags & SWP_NOMOVE) == 0 || (flags & SWP_NOSIZE) == 0) {
            // Clamped once more, since the procedure can have put a negative size into `pos`.
            const LONG width = (flags & SWP_NOSIZE) ? old.right - old.left : std::max(0, pos.cx);
            const LONG height = (flags & SWP_NOSIZE) ? old.bottom - old.top : std::max(0, pos.cy);
            const LONG left = (flags & SWP_NOMOVE) ? old.left : pos.x;
            const LONG top = (flags & SWP_NOMOVE) ? old.top : pos.y;
            w->rect = RECT{left, top, left + width, top + height};
            user.windows.StackingChanged();
            // Compared with the old rect, not with the request: if the procedure put the old size
            // back, nothing counts as resized and nothing is redrawn for it.
            if (w->rect.right - w->rect.left == old.right - old.left &&
                w->rect.bottom - w->rect.top == old.bottom - old.top)
                flags |= SWP_NOSIZE;
            if (w->rect.left == old.left && w->rect.top == old.top) flags |= SWP_NOMOVE;
        }
        if ((flags & SWP_NOZORDER) == 0) {
            if (w->IsChild())
                user.windows.RestackChild(w, pos.hwndInsertAfter);
            else
                ReorderTopLevelLocked(w, pos.hwndInsertAfter);
        }
        if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        // Whether a window is covered from above depends on visibility, so stored answers must not
        // outlive the change.
        if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) user.windows.StackingChanged();
        const bool isVisible = w->IsVisibleStyle();
        shown = !wasVisible && isVisible;
        hidden = wasVisible && !isVisible;
        topLevel = !w->IsChild();
        const bool moved = (flags & SWP_NOMOVE) == 0;
        const bool resized = (flags & SWP_NOSIZE) == 0;
        const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        if (topLevel) {
            if (shown || resized) {
                InvalidateWholeLocked(w, true);
                // Descendants draw on the same surface, which may just have been replaced by a
                // blank one, so they are invalidated too.
                user.windows.ForEachDescendant(w,
                                               [](Window* d) { InvalidateWholeLocked(d, true); });
            }
            if (shown || hidden || moved || resized || (flags & SWP_NOZORDER) == 0)
                user.ScreenChanged();
            if (shown || hidden) user.DirectoryChanged();
        } else if (shown || hidden || moved || resized || (flags & SWP_NOZORDER) == 0) {
            // The place the child left is drawn by its parent. The new order, rect and style are
            // already set, so a hidden child is passed over and siblings below it are reached.
            if (wasVisible && (hidden || moved || resized)) {
                if (Window* parent = user.windows.Get(w->parent)) {
                    const int frame = WindowTable::FrameWidth(*parent);
                    Region area(old);
                    // `old` is in the parent's client coordinates and ExposeLocked takes window
                    // coordinates: with a parent frame of 1, {10, 10, 30, 20} becomes {11, 11, 31,
                    // 21}.
                    area.Offset(frame, frame);
                    ExposeLocked(parent, area);
                }
            }
            if (isVisible) ExposeLocked(w, Region(whole));
        }
        if (shown && w->dialog) w->dialog->shown = true;
        if (shown) LogWindowEventLocked("show", w);
        if (hidden) LogWindowEventLocked("hide", w);
    }
    // The second message carries the flags as they turned out, with SWP_NOMOVE or SWP_NOSIZE added
    // where nothing changed.
    pos.flags = flags;
    if (topLevel && (flags & SWP_NOACTIVATE) == 0 && !hidden) ActivateWindow(hwnd);
    SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Another window is activated only after this one has been told that it is hidden.
    if (hidden) ActivateOther(hwnd);
    PublishWindows();
    return TRUE;
}

BOOL ShowWindowCommand(HWND hwnd, int command) {
    bool wasVisible = false;
    {
        WindowLock lock;
        const Window* w = lock.Require(hwnd);
        if (w == nullptr) return FALSE;
        wasVisible = w->IsVisibleStyle();
    }
    // These flags make the zero coordinates and sizes passed below count for nothing.
    constexpr UINT kKeep = SWP_NOSIZE | SWP_NOMOVE;
    UINT flags = 0;
    bool show = true;
    switch (command) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            show = false;
            flags = kKeep | SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        case SW_SHOWMINNOACTIVE:
            flags = kKeep | SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
            break;
        case SW_SHOW:
            // Already visible: no message is sent and the window is neither raised nor activated.
            // SW_RESTORE and its neighbours below go on and do both for a top-level window.
            if (wasVisible) return TRUE;
            flags = kKeep | SWP_SHOWWINDOW;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // No icons on the phone: the window goes to the back and gives up activation.
            SetWindowPosition(hwnd, HWND_BOTTOM, 0, 0, 0, 0, kKeep | SWP_NOACTIVATE);
            ActivateOther(hwnd);
            return wasVisible ? TRUE : FALSE;
        case SW_SHOWNORMAL:
        case SW_SHOWMAXIMIZED:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
        case 13:  // restores and shows
            flags = kKeep | SWP_SHOWWINDOW;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    {
        // Showing a child keeps its place among its siblings.
        WindowLock lock;
        const Window* w = lock.Find(hwnd);
        if (w != nullptr && w->IsChild()) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    }
    // Sent before the change and only for a real one: SW_RESTORE on a visible window sends none.
    if (show != wasVisible) SendToWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    SetWindowPosition(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
    return wasVisible ? TRUE : FALSE;
}

}  // namespace platform
