// Invalid areas and painting.
#include "platform/gdi/gdi_handle_table.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

// Under the lock: the window, or for null every window, top-level windows first.
template <class Work>
BOOL ForWindows(HWND hwnd, Work work) {
    // Held for the whole walk, so the set of windows cannot change under it; work must therefore
    // not wait for other threads.
    WindowLock lock;
    if (hwnd == nullptr) {
        for (Window* w : lock.windows().TopLevelWindows()) {
            // A parent is handled before its descendants.
            work(w);
            lock.windows().ForEachDescendant(w, work);
        }
        return TRUE;
    }
    Window* w = lock.Require(hwnd);
    if (w == nullptr) return FALSE;
    work(w);
    return TRUE;
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    return ForWindows(hWnd, [&](Window* w) {
        // A rectangle is relative to one window. With a null window it has no meaning, so it is
        // ignored and every window is invalidated whole.
        if (lpRect != nullptr && hWnd != nullptr)
            InvalidateLocked(w, Region(*lpRect), bErase != FALSE);
        else
            InvalidateWholeLocked(w, bErase != FALSE);
    });
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    return ForWindows(hWnd, [&](Window* w) {
        // As in InvalidateRect, the rectangle counts only for a given window; otherwise the whole
        // update area is validated.
        if (lpRect != nullptr && hWnd != nullptr) {
            const Region area(*lpRect);
            ValidateLocked(w, &area);
        } else {
            ValidateLocked(w, nullptr);
        }
    });
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    std::optional<Region> area;
    if (hRgn != nullptr) {
        auto region = GdiHandleTable::Instance().GetAs<RegionObject>(hRgn);
        // The handle is resolved and its region copied before any window is touched, so a bad
        // handle returns FALSE and changes nothing.
        if (!region) return FALSE;
        area = region->region;
    }
    return ForWindows(hWnd, [&](Window* w) {
        if (area && hWnd != nullptr)
            InvalidateLocked(w, *area, bErase != FALSE);
        else
            InvalidateWholeLocked(w, bErase != FALSE);
    });
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr) return FALSE;
    // The rectangle is optional: with null, the call only tells whether anything needs painting.
    // The window is only read, so its update area stays pending.
    if (lpRect != nullptr) *lpRect = w->update.Box();
    return w->update.empty() ? FALSE : TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    if (flags & (RDW_INVALIDATE | RDW_ERASE)) {
        // A region takes precedence, and the rectangle is then ignored.
        if (hrgnUpdate != nullptr)
            InvalidateRgn(hWnd, hrgnUpdate, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
        if (flags & RDW_ALLCHILDREN) {
            WindowLock lock;
            // The window itself got just the given area above, but its descendants are invalidated
            // whole, whatever that area was.
            if (const Window* w = lock.Find(hWnd))
                lock.windows().ForEachDescendant(
                    w, [&](Window* d) { InvalidateWholeLocked(d, (flags & RDW_ERASE) != 0); });
        }
    }
    if (flags & RDW_VALIDATE) ValidateRect(hWnd, lprcUpdate);
    // Painting comes last, so it sees the area left by the invalidation and validation above.
    // Without a window nothing is painted at once, and the invalid areas wait for WM_PAINT.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (hWnd != nullptr) return UpdateWindowTree(hWnd);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) { return UpdateWindowTree(hWnd); }

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) { return BeginWindowPaint(hWnd, lpPaint); }

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) { return EndWindowPaint(hWnd, lpPaint); }

HDC GetWindowDC(HWND hWnd) { return WindowContext(hWnd, false); }
