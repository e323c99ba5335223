#include "platform/user/window_positioner.h"

#include <algorithm>
#include <vector>

#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"
#include "platform/user/window_painter.h"
#include "winbase.h"

namespace platform {

namespace {

bool IsTopmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Index where a window of the given band goes when raised: the top of its band.
std::size_t BandTop(const std::vector<HWND>& order, bool topmost) {
    if (topmost) return 0;
    UserState& user = User();
    std::size_t i = 0;
    while (i < order.size()) {
        const Window* w = user.windows.Get(order[i]);
        if (w == nullptr || !IsTopmost(w)) break;
        ++i;
    }
    return i;
}

bool OwnedBy(const Window* w, HWND owner) {
    UserState& user = User();
    for (int depth = 0; w != nullptr && depth < 32; ++depth) {
        if (w->owner == owner) return true;
        w = user.windows.Get(w->owner);
    }
    return false;
}

void ReorderChildLocked(Window* w, HWND insertAfter) {
    Window* parent = User().windows.Get(w->parent);
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    std::erase(siblings, w->hwnd);
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(w->hwnd);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
               insertAfter == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), w->hwnd);
    } else {
        auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, w->hwnd);
    }
}

void ReorderTopLevelLocked(Window* w, HWND insertAfter) {
    auto& order = User().windows.topLevels();
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        BringToTopLocked(w);
        return;
    }
    std::erase(order, w->hwnd);
    if (insertAfter == HWND_BOTTOM) {
        order.push_back(w->hwnd);
        return;
    }
    auto it = std::find(order.begin(), order.end(), insertAfter);
    order.insert(it == order.end() ? order.begin() + static_cast<long>(BandTop(order, IsTopmost(w)))
                                   : it + 1,
                 w->hwnd);
}

}  // namespace

void InsertTopLevelLocked(Window* window) {
    auto& order = User().windows.topLevels();
    order.insert(order.begin() + static_cast<long>(BandTop(order, IsTopmost(window))),
                 window->hwnd);
}

void BringToTopLocked(Window* window) {
    UserState& user = User();
    if (window->IsChild()) {
        ReorderChildLocked(window, HWND_TOP);
        ExposeLocked(window, Region(RECT{0, 0, window->rect.right - window->rect.left,
                                         window->rect.bottom - window->rect.top}));
        return;
    }
    auto& order = user.windows.topLevels();
    // The window and everything it owns move together, in their order, owned ones above.
    std::vector<HWND> family;
    for (HWND h : order) {
        const Window* w = user.windows.Get(h);
        if (w != nullptr && h != window->hwnd && OwnedBy(w, window->hwnd)) family.push_back(h);
    }
    family.push_back(window->hwnd);
    const std::vector<HWND> before = order;
    std::erase_if(
        order, [&](HWND h) { return std::find(family.begin(), family.end(), h) != family.end(); });
    order.insert(order.begin() + static_cast<long>(BandTop(order, IsTopmost(window))),
                 family.begin(), family.end());
    if (order != before) {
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
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const bool visible = w->IsVisibleStyle();
        if (visible) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
        if (!visible) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW))
            flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
        if (w->rect.left == x && w->rect.top == y) flags |= SWP_NOMOVE;
        if (w->rect.right - w->rect.left == pos.cx && w->rect.bottom - w->rect.top == pos.cy)
            flags |= SWP_NOSIZE;
        if (w->IsChild()) flags |= SWP_NOACTIVATE;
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
        if (w == nullptr) return FALSE;
        // The procedure may have changed the position it was told of.
        flags = pos.flags;
        const RECT old = w->rect;
        const bool wasVisible = w->IsVisibleStyle();
        if ((flags & SWP_NOMOVE) == 0 || (flags & SWP_NOSIZE) == 0) {
            const LONG width = (flags & SWP_NOSIZE) ? old.right - old.left : std::max(0, pos.cx);
            const LONG height = (flags & SWP_NOSIZE) ? old.bottom - old.top : std::max(0, pos.cy);
            const LONG left = (flags & SWP_NOMOVE) ? old.left : pos.x;
            const LONG top = (flags & SWP_NOMOVE) ? old.top : pos.y;
            w->rect = RECT{left, top, left + width, top + height};
            if (w->rect.right - w->rect.left == old.right - old.left &&
                w->rect.bottom - w->rect.top == old.bottom - old.top)
                flags |= SWP_NOSIZE;
            if (w->rect.left == old.left && w->rect.top == old.top) flags |= SWP_NOMOVE;
        }
        if ((flags & SWP_NOZORDER) == 0) {
            if (w->IsChild())
                ReorderChildLocked(w, pos.hwndInsertAfter);
            else
                ReorderTopLevelLocked(w, pos.hwndInsertAfter);
        }
        if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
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
                user.windows.ForEachDescendant(w,
                                               [](Window* d) { InvalidateWholeLocked(d, true); });
            }
            if (shown || hidden || moved || resized || (flags & SWP_NOZORDER) == 0)
                user.ScreenChanged();
            if (shown || hidden) user.DirectoryChanged();
        } else if (shown || hidden || moved || resized || (flags & SWP_NOZORDER) == 0) {
            if (wasVisible && (hidden || moved || resized)) {
                if (Window* parent = user.windows.Get(w->parent)) {
                    const int frame = WindowTable::FrameWidth(*parent);
                    Region area(old);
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
    pos.flags = flags;
    if (topLevel && (flags & SWP_NOACTIVATE) == 0 && !hidden) ActivateWindow(hwnd);
    SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (hidden) ActivateOther(hwnd);
    PublishWindows();
    return TRUE;
}

BOOL ShowWindowCommand(HWND hwnd, int command) {
    bool wasVisible = false;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = w->IsVisibleStyle();
    }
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
        auto lock = LockUser();
        Window* w = User().windows.Get(hwnd);
        if (w != nullptr && w->IsChild()) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    }
    if (show != wasVisible) SendToWindow(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    SetWindowPosition(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
    return wasVisible ? TRUE : FALSE;
}

}  // namespace platform
