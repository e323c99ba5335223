// Invalid areas and painting.
#include "platform/gdi/gdi_handle_table.h"
#include "platform/user/user_state.h"
#include "platform/user/window_painter.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

// Lock held: the window, or every top-level window for null.
template <class Work>
BOOL ForWindows(HWND hwnd, Work work) {
    UserState& user = User();
    if (hwnd == nullptr) {
        for (HWND h : user.windows.topLevels()) {
            if (Window* w = user.windows.Get(h)) {
                work(w);
                user.windows.ForEachDescendant(w, work);
            }
        }
        return TRUE;
    }
    Window* w = user.windows.Get(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    work(w);
    return TRUE;
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    auto lock = LockUser();
    return ForWindows(hWnd, [&](Window* w) {
        if (lpRect != nullptr && hWnd != nullptr)
            InvalidateLocked(w, Region(*lpRect), bErase != FALSE);
        else
            InvalidateWholeLocked(w, bErase != FALSE);
    });
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    auto lock = LockUser();
    return ForWindows(hWnd, [&](Window* w) {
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
        if (!region) return FALSE;
        area = region->region;
    }
    auto lock = LockUser();
    return ForWindows(hWnd, [&](Window* w) {
        if (area && hWnd != nullptr)
            InvalidateLocked(w, *area, bErase != FALSE);
        else
            InvalidateWholeLocked(w, bErase != FALSE);
    });
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) return FALSE;
    if (lpRect != nullptr) *lpRect = w->update.Box();
    return w->update.empty() ? FALSE : TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    if (flags & (RDW_INVALIDATE | RDW_ERASE)) {
        if (hrgnUpdate != nullptr)
            InvalidateRgn(hWnd, hrgnUpdate, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
        if (flags & RDW_ALLCHILDREN) {
            auto lock = LockUser();
            if (Window* w = User().windows.Get(hWnd))
                User().windows.ForEachDescendant(
                    w, [&](Window* d) { InvalidateWholeLocked(d, (flags & RDW_ERASE) != 0); });
        }
    }
    if (flags & RDW_VALIDATE) ValidateRect(hWnd, lprcUpdate);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (hWnd != nullptr) return UpdateWindowTree(hWnd);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) { return UpdateWindowTree(hWnd); }

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) { return BeginWindowPaint(hWnd, lpPaint); }

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) { return EndWindowPaint(hWnd, lpPaint); }

HDC GetWindowDC(HWND hWnd) { return WindowContext(hWnd, false); }
