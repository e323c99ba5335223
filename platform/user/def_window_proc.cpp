// The default window procedure: what a window does with a message its own procedure
// leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/remote_windows.h"
#include "platform/user/window_lifetime.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "wingdi.h"
#include "winuser.h"

namespace platform {

namespace {

HBRUSH BackgroundBrush(HBRUSH classBrush) {
    const auto value = reinterpret_cast<std::uintptr_t>(classBrush);
    // (HBRUSH)(COLOR_xxx + 1), with or without the system-colour flag.
    const std::uintptr_t index = value & ~static_cast<std::uintptr_t>(SYS_COLOR_INDEX_FLAG);
    // COLOR_WINDOW is 5, so a class that stores COLOR_WINDOW + 1 arrives as 6 and gets the brush
    // of colour 5. Larger values are taken as real brush handles, and null stays null, meaning no
    // background.
    if (value != 0 && index <= 0x40) return GetSysColorBrush(static_cast<int>(index - 1));
    return classBrush;
}

// Null text empties the title. For a top-level window the change is noted under the lock, and
// WM_SETTEXT calls PublishWindows once the lock is released.
LRESULT SetText(HWND hwnd, LPCWSTR text) {
    WindowLock lock;
    Window* w = lock.Find(hwnd);
    if (w == nullptr) return FALSE;
    w->text = text != nullptr ? std::u16string(text) : std::u16string();
    if (!w->IsChild()) lock.user().DirectoryChanged();
    return TRUE;
}

// `size` counts the terminator: with size 4, "Hello" is stored as "Hel" and 3 is returned. Size 0
// leaves the buffer untouched and must return early, or size - 1 below would wrap around.
LRESULT GetText(HWND hwnd, WPARAM size, LPWSTR buffer) {
    if (buffer == nullptr || size == 0) return 0;
    WindowLock lock;
    const Window* w = lock.Find(hwnd);
    if (w == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(w->text.size(), size - 1);
    std::copy(w->text.begin(), w->text.begin() + static_cast<long>(n), buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Packs each coordinate into 16 bits and keeps its sign for readers that take the words as signed:
// (-5, 10) becomes 0x000AFFFB.
LPARAM PointParam(LONG x, LONG y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

}  // namespace

}  // namespace platform

using namespace platform;

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
        case WM_SETTEXT: {
            const LRESULT r = SetText(hWnd, reinterpret_cast<LPCWSTR>(lParam));
            PublishWindows();
            return r;
        }
        case WM_GETTEXT:
            return GetText(hWnd, wParam, reinterpret_cast<LPWSTR>(lParam));
        // The length leaves out the terminator, so a buffer for WM_GETTEXT needs one more
        // character than this.
        case WM_GETTEXTLENGTH: {
            WindowLock lock;
            const Window* w = lock.Find(hWnd);
            return w != nullptr ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the begin and end pair is still needed: in Win32 it validates
            // the update region, without which WM_PAINT would keep coming.
            BeginWindowPaint(hWnd, &ps);
            EndWindowPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = nullptr;
            RECT client{};
            {
                // Brush and rectangle are copied out under the lock and the fill happens after it.
                // The answer is 1 when the background was filled and 0 when there is no window,
                // class or brush.
                WindowLock lock;
                const Window* w = lock.Find(hWnd);
                if (w == nullptr || !w->cls) return 0;
                brush = BackgroundBrush(w->cls->background);
                client = WindowTable::ClientRect(*w);
            }
            if (brush == nullptr) return 0;
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            return 1;
        }
        case WM_CLOSE:
            DestroyWindowFor(hWnd);
            return 0;
        case WM_ACTIVATE:
            // The activated window itself takes the focus. Dialogs answer WM_ACTIVATE in their own
            // default handling and restore a control instead.
            if (LOWORD(wParam) != WA_INACTIVE) SetFocusWindow(hWnd);
            return 0;
        case WM_WINDOWPOSCHANGED: {
            // WM_MOVE and WM_SIZE come from here, so a procedure that keeps WM_WINDOWPOSCHANGED to
            // itself gets neither from this path. Only the flags are read from `pos`; the numbers
            // come from the window's current state.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pos == nullptr) return 0;
            LPARAM sizeParam = 0;
            LPARAM moveParam = 0;
            {
                WindowLock lock;
                const Window* w = lock.Find(hWnd);
                if (w == nullptr) return 0;
                const RECT client = WindowTable::ClientRect(*w);
                sizeParam =
                    MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom));
                const int frame = WindowTable::FrameWidth(*w);
                // WM_MOVE carries the client area's corner, not the window's: left 10 with a frame
                // of 2 gives 12.
                moveParam = PointParam(w->rect.left + frame, w->rect.top + frame);
            }
            // Sent after the lock is released, because the window's procedure runs arbitrary code
            // in response.
            if ((pos->flags & SWP_NOMOVE) == 0) SendToWindow(hWnd, WM_MOVE, 0, moveParam);
            if ((pos->flags & SWP_NOSIZE) == 0)
                SendToWindow(hWnd, WM_SIZE, SIZE_RESTORED, sizeParam);
            return 0;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The text background matches the returned brush, so text does not stand out in boxes
            // of another colour. The brush belongs to the system and must not be deleted by the
            // receiver.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_NCCREATE:
            // Zero here would make the creation of the window fail, so this message cannot fall to
            // the default below.
            return TRUE;
        default:
            return 0;
    }
}

// Calls the procedure directly on the current thread, without a lookup of the window or the lock.
// A null procedure answers 0.
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (lpPrevWndFunc == nullptr) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}
