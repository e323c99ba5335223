// The window functions of the phone's API: argument checks and handles over the window
// table (WindowLock, AskAnyWindow); the work is done by the window manager's modules.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_handle_table.h"
#include "platform/gdi/region.h"
#include "platform/user/activation.h"
#include "platform/user/any_window.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lifetime.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_painter.h"
#include "platform/user/window_positioner.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

using namespace platform;

namespace {

// A window counts as a dialog by having a DialogState, whatever its class is called, so callers
// may follow `dialog` once this is true.
bool IsDialogWindow(const Window& w) { return w.dialog != nullptr; }

// A null text becomes nullopt, since a string view cannot be built from null. An empty text stays
// a value, so FindTopLevel can tell "not given" from "given but empty".
std::optional<std::u16string_view> Given(LPCWSTR text) {
    return text != nullptr ? std::optional<std::u16string_view>(text) : std::nullopt;
}

}  // namespace

// --- classes ----------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
    if (lpWndClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Register hands back its reason in `error`, which is passed on as the last error only when no
    // atom was made.
    DWORD error = 0;
    const ATOM atom = ClassTable::Instance().Register(*lpWndClass, error);
    if (atom == 0) SetLastError(error);
    return atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
    // The instance handle is ignored: a class is found by name or atom alone. `cls` shares
    // ownership of the class, so the pointer compared below stays valid.
    auto cls = ClassTable::Instance().Find(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    {
        WindowLock lock;
        // Windows are matched by the class object, not by its name, and a single one left is
        // enough to refuse. The lock is released before the class table is changed.
        if (lock.windows().AnyOfClass(cls.get())) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    return ClassTable::Instance().Unregister(lpClassName) ? TRUE : FALSE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
    auto cls = ClassTable::Instance().Find(lpClassName);
    if (!cls || lpWndClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    WNDCLASSW out;
    out.style = cls->style;
    out.lpfnWndProc = cls->proc;
    out.cbClsExtra = cls->classExtra;
    out.cbWndExtra = cls->windowExtra;
    out.hInstance = cls->instance;
    out.hIcon = cls->icon;
    out.hCursor = cls->cursor;
    out.hbrBackground = cls->background;
    out.lpszMenuName = nullptr;
    // This points into the class object's own name and not at a copy, so it holds only as long as
    // that object does.
    out.lpszClassName = cls->name.c_str();
    *lpWndClass = out;
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
    if (lpClassName == nullptr || nMaxCount <= 0) return 0;
    const auto name = AskAnyWindow(
        hWnd,
        [](const WindowReadLock&, const Window& w) {
            return w.cls ? w.cls->name : std::u16string();
        },
        [](const PublishedWindow& p) { return p.className; });
    // An empty name is treated like an unknown window. The buffer still becomes an empty string,
    // so a caller that ignores the result reads no stale text.
    if (!name || name->empty()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        lpClassName[0] = 0;
        return 0;
    }
    // One place is kept for the terminator: "Dialog" with nMaxCount 4 gives n = min(6, 3) = 3, so
    // "Dia" is written and 3 returned. With nMaxCount 1 only the terminator is written.
    const std::size_t n =
        std::min<std::size_t>(name->size(), static_cast<std::size_t>(nMaxCount - 1));
    std::copy(name->begin(), name->begin() + static_cast<long>(n), lpClassName);
    lpClassName[n] = 0;
    return static_cast<int>(n);
}

// --- creation and destruction -------------------------------------------------------------

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    CreateRequest request;
    request.exStyle = dwExStyle;
    request.className = lpClassName;
    request.windowName = lpWindowName;
    request.style = dwStyle;
    request.x = X;
    request.y = Y;
    request.width = nWidth;
    request.height = nHeight;
    request.parent = hWndParent;
    // By the Win32 convention this carries the control id when the window is a child, so it goes
    // on unchecked as a menu handle.
    request.menu = hMenu;
    request.instance = hInstance;
    request.param = lpParam;
    return CreateWindowFor(std::move(request));
}

BOOL DestroyWindow(HWND hWnd) { return DestroyWindowFor(hWnd); }

BOOL IsWindow(HWND hWnd) {
    if (hWnd == nullptr) return FALSE;
    // Only whether an answer came back counts here, not its value: both callbacks say true, and no
    // answer means that no such window is known.
    return AskAnyWindow(
               hWnd, [](const WindowReadLock&, const Window&) { return true; },
               [](const PublishedWindow&) { return true; })
               ? TRUE
               : FALSE;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    WindowLock lock;
    // A window is not its own child, so equal handles are ruled out before the tree is asked.
    return hWndParent != hWnd && lock.windows().IsAncestor(hWndParent, hWnd) ? TRUE : FALSE;
}

// --- window values ------------------------------------------------------------------------

LONG_PTR GetWindowLongW(HWND hWnd, int nIndex) {
    WindowLock lock;
    const Window* w = lock.Require(hWnd);
    if (w == nullptr) return 0;
    switch (nIndex) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_HWNDPARENT:
            // One index serves both links: a child answers with its parent, a top-level window
            // with its owner, which may be null.
            return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
        case GWL_ID:
            return static_cast<LONG_PTR>(w->id);
        case GWL_STYLE:
            // The cast through LONG keeps the sign of the 32-bit value: the style 0x90000000
            // (WS_POPUP and WS_VISIBLE) comes back negative even where LONG_PTR is wider.
            return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
        case GWL_USERDATA:
            return w->userData;
        default:
            break;
    }
    // Dialog indexes are answered before the range check below, so they work even if the class
    // asked for no extra bytes. Other indexes fall through to the ordinary extra values.
    if (IsDialogWindow(*w)) {
        switch (nIndex) {
            case DWL_MSGRESULT:
                return w->dialog->msgResult;
            case DWL_DLGPROC:
                return reinterpret_cast<LONG_PTR>(w->dialog->proc);
            case DWL_USER:
                return w->dialog->user;
            default:
                break;
        }
    }
    const int extra = w->cls ? w->cls->windowExtra : 0;
    // Four bytes must fit from nIndex on: with 8 extra bytes the indexes 0 to 4 pass, and 5 fails
    // because 5 + 4 > 8. Negative indexes that matched no case above end here too.
    if (nIndex < 0 || nIndex + 4 > extra) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Values are stored whole under their index, not as raw bytes. One that was never set reads as
    // 0 without an error.
    auto it = w->extra.find(nIndex);
    return it == w->extra.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    WindowLock lock;
    Window* w = lock.Require(hWnd);
    if (w == nullptr) return 0;
    LONG_PTR old = 0;
    switch (nIndex) {
        case GWL_WNDPROC:
            // A null procedure is refused because messages to the window would have nothing to
            // call. The old procedure stays in place.
            if (dwNewLong == 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            return old;
        case GWL_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return old;
        case GWL_ID:
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(dwNewLong);
            return old;
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(static_cast<LONG>(w->style));
            w->style = static_cast<DWORD>(dwNewLong);
            // WS_VISIBLE may have changed, and the remembered `covered` answers hold only for one
            // count of stacking changes. Without this step a window could go on being taken for
            // hidden. Nothing is repainted or sent here.
            lock.windows().StackingChanged();
            return old;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
            w->exStyle = static_cast<DWORD>(dwNewLong);
            return old;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = dwNewLong;
            return old;
        case GWL_HWNDPARENT:
            // A child's parent cannot be changed this way, since the parent's `children` list
            // would no longer agree with it. The negative index then fails the range check below;
            // SetParent is the way to move a child.
            if (w->IsChild()) break;
            old = reinterpret_cast<LONG_PTR>(w->owner);
            w->owner = reinterpret_cast<HWND>(dwNewLong);
            return old;
        default:
            break;
    }
    if (IsDialogWindow(*w)) {
        switch (nIndex) {
            case DWL_MSGRESULT:
                old = w->dialog->msgResult;
                w->dialog->msgResult = dwNewLong;
                return old;
            case DWL_DLGPROC:
                old = reinterpret_cast<LONG_PTR>(w->dialog->proc);
                w->dialog->proc = reinterpret_cast<DLGPROC>(dwNewLong);
                return old;
            case DWL_USER:
                old = w->dialog->user;
                w->dialog->user = dwNewLong;
                return old;
            default:
                break;
        }
    }
    const int extra = w->cls ? w->cls->windowExtra : 0;
    if (nIndex < 0 || nIndex + 4 > extra) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // A first write creates the entry with 0, so the old value returned is 0, just as
    // GetWindowLongW would have read it.
    old = w->extra[nIndex];
    w->extra[nIndex] = dwNewLong;
    return old;
}

// --- the tree -----------------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
    WindowLock lock;
    const Window* w = lock.Require(hWnd);
    if (w == nullptr) return nullptr;
    if (w->IsChild()) return w->parent;
    // A pop-up's "parent" is its owner.
    return (w->style & WS_POPUP) != 0 ? w->owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    WindowLock lock;
    Window* w = lock.Find(hWndChild);
    Window* parent = lock.Find(hWndNewParent);
    // Null is the answer both for a window that had no parent and for a failure; only the last
    // error tells them apart.
    const HWND old = w != nullptr && w->IsChild() ? w->parent : nullptr;
    // The order matters: Relink runs only after both handles have been resolved. A null new parent
    // is allowed and reaches Relink as null, while a handle that is not null but unknown is
    // refused.
    if (w == nullptr || (hWndNewParent != nullptr && parent == nullptr) ||
        !lock.windows().Relink(w, parent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The window now lies somewhere else, so all of it must be drawn again. This and the version
    // bumps happen under the same lock as the relinking, so no other thread sees the new tree
    // without them.
    InvalidateWholeLocked(w, true);
    lock.user().DirectoryChanged();
    lock.user().ScreenChanged();
    return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    WindowLock lock;
    const Window* w = lock.Require(hWnd);
    if (w == nullptr) return nullptr;
    // The pointer leads into the window table's own list, so it must not be used after the lock is
    // gone. Without a list every command returns null, GW_OWNER and GW_CHILD included.
    const std::vector<HWND>* siblings = lock.windows().Siblings(*w);
    if (siblings == nullptr) return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), hWnd);
    switch (uCmd) {
        case GW_HWNDFIRST:
            return siblings->empty() ? nullptr : siblings->front();
        case GW_HWNDLAST:
            return siblings->empty() ? nullptr : siblings->back();
        case GW_HWNDNEXT:
            // The list runs from the top of the z-order down, so "next" is the window just below.
            // The test against end() comes first because `it + 1` is not valid there.
            if (it == siblings->end() || it + 1 == siblings->end()) return nullptr;
            return *(it + 1);
        case GW_HWNDPREV:
            if (it == siblings->end() || it == siblings->begin()) return nullptr;
            return *(it - 1);
        case GW_OWNER:
            return w->IsChild() ? nullptr : w->owner;
        case GW_CHILD:
            return w->children.empty() ? nullptr : w->children.front();
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
    WindowLock lock;
    Window* w = lock.Find(hwnd);
    if (w == nullptr) return nullptr;
    switch (gaFlags) {
        case GA_PARENT:
            // Unlike GetParent, this never answers with the owner of a pop-up.
            return w->IsChild() ? w->parent : nullptr;
        case GA_ROOT:
            return lock.windows().Root(w)->hwnd;
        case GA_ROOTOWNER:
            return lock.windows().RootOwner(w)->hwnd;
        default:
            return nullptr;
    }
}

// There is no window for the desktop. Null fits MapWindowPoints, which takes it as the screen
// itself.
HWND GetDesktopWindow() { return nullptr; }

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    // A class given by its atom is looked for by its name.
    std::shared_ptr<const WindowClass> byAtom;
    LPCWSTR className = lpClassName;
    if (lpClassName != nullptr && IS_INTRESOURCE(lpClassName)) {
        // `byAtom` is declared outside this block because className points into its name, which
        // must live until the last search below has ended.
        byAtom = ClassTable::Instance().Find(lpClassName);
        if (!byAtom) return nullptr;
        className = byAtom->name.c_str();
    }
    {
        WindowLock lock;
        // This process's windows are searched first, and the lock is released before windows of
        // other processes are asked for, so a local match wins.
        const HWND local = lock.windows().FindTopLevel(Given(className), Given(lpWindowName));
        if (local != nullptr) return local;
    }
    return FindForeignWindowByName(className, lpWindowName);
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (lpEnumFunc == nullptr) return FALSE;
    std::vector<HWND> order;
    {
        // The handles are copied so that the callback runs without the lock and may create or
        // destroy windows without upsetting the loop.
        WindowLock lock;
        order = lock.windows().topLevels();
    }
    for (HWND h : order) {
        // An earlier callback may have destroyed this window, so each handle is checked again just
        // before its turn. Windows created meanwhile are not visited.
        if (!IsWindow(h)) continue;
        if (!lpEnumFunc(h, lParam)) break;
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    struct Owners {
        DWORD thread = 0;  // not known for another process's window
        DWORD process = 0;
    };
    const auto owners = AskAnyWindow(
        hWnd,
        [](const WindowReadLock&, const Window& w) {
            return Owners{w.thread, w.process};
        },
        [](const PublishedWindow& p) {
            return Owners{0, p.process};
        });
    // For an unknown window the caller's process id is left as it was. A result of 0 alone does
    // not prove failure, because another process's window gives 0 as its thread but still fills in
    // the process id.
    if (!owners) return 0;
    if (lpdwProcessId != nullptr) *lpdwProcessId = owners->process;
    return owners->thread;
}

// --- showing, position and size -------------------------------------------------------------

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    // A window of this process is shown directly; for another process's window the command is
    // forwarded. The last argument is the result when neither gives one.
    return ActOnAnyWindow(
        hWnd, [&] { return ShowWindowCommand(hWnd, nCmdShow); },
        [&] { return ForwardShowWindow(hWnd, nCmdShow); }, FALSE);
}

BOOL IsWindowVisible(HWND hWnd) {
    // Here the value itself matters, so value_or turns a missing window into "not visible". For a
    // local window the table decides, which can take more into account than the window's own
    // WS_VISIBLE bit.
    return AskAnyWindow(
               hWnd,
               [](const WindowReadLock& lock, const Window& w) {
                   return lock.windows().IsShown(&w);
               },
               [](const PublishedWindow& p) {
                   return p.visible;
               }).value_or(false)
               ? TRUE
               : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    bool wasDisabled = false;
    bool focusInside = false;
    {
        WindowLock lock;
        UserState& user = lock.user();
        Window* w = lock.Require(hWnd);
        if (w == nullptr) return FALSE;
        wasDisabled = w->IsDisabledStyle();
        // Nothing is changed or sent if the window is already in the state asked for: a disabled
        // window with bEnable FALSE compares true with true and returns TRUE at once.
        if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
        if (bEnable)
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            w->style |= WS_DISABLED;
        // This is worked out while the lock is held but acted on after it is released, because
        // moving the focus can call window procedures, which must run without the lock.
        focusInside =
            !bEnable && user.focus != nullptr && user.windows.IsAncestor(hWnd, user.focus);
        if (!w->IsChild()) user.DirectoryChanged();
    }
    // A disabled window cannot keep the focus.
    if (focusInside) SetFocusWindow(nullptr);
    // The style bit is already changed at this point, so a handler of WM_ENABLE that asks
    // IsWindowEnabled gets the new state. The result is still the earlier one: TRUE if the window
    // was disabled before.
    SendToWindow(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    PublishWindows();
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    return AskAnyWindow(
               hWnd, [](const WindowReadLock&, const Window& w) { return !w.IsDisabledStyle(); },
               [](const PublishedWindow& p) {
                   return p.enabled;
               }).value_or(false)
               ? TRUE
               : FALSE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // SWP_NOZORDER is needed because the null passed as the window to insert after equals HWND_TOP
    // and would otherwise raise the window.
    return SetWindowPosition(hWnd, nullptr, X, Y, nWidth, nHeight,
                             SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    return SetWindowPosition(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
}

BOOL BringWindowToTop(HWND hWnd) {
    // The zeros are placeholders that SWP_NOMOVE and SWP_NOSIZE make void. SWP_NOACTIVATE is left
    // out, so this call does not rule out activation.
    return SetWindowPosition(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    WindowLock lock;
    const Window* w = lock.Require(hWnd);
    if (w == nullptr) return FALSE;
    *lpRect = lock.windows().WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    WindowLock lock;
    const Window* w = lock.Require(hWnd);
    if (w == nullptr) return FALSE;
    *lpRect = WindowTable::ClientRect(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    if (lpPoint == nullptr) return FALSE;
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr) return FALSE;
    // With the client origin at (10, 30) on the screen, the client point (5, 5) becomes (15, 35).
    // ScreenToClient subtracts the same origin and so undoes this. An unknown window leaves the
    // point untouched.
    const POINT origin = lock.windows().ClientOriginOnScreen(w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    if (lpPoint == nullptr) return FALSE;
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr) return FALSE;
    const POINT origin = lock.windows().ClientOriginOnScreen(w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    WindowLock lock;
    // A null window keeps the origin (0, 0), which means screen coordinates. Both windows are
    // resolved before any point is changed, so a failure leaves the whole array as it was.
    POINT from{0, 0};
    POINT to{0, 0};
    if (hWndFrom != nullptr) {
        const Window* w = lock.Find(hWndFrom);
        if (w == nullptr) return 0;
        from = lock.windows().ClientOriginOnScreen(w);
    }
    if (hWndTo != nullptr) {
        const Window* w = lock.Find(hWndTo);
        if (w == nullptr) return 0;
        to = lock.windows().ClientOriginOnScreen(w);
    }
    // Going through the screen needs just one shift for all points: from an origin of (10, 20) to
    // one of (4, 50), dx is 6 and dy is -30, so (1, 40) becomes (7, 10).
    const LONG dx = from.x - to.x;
    const LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The shift is packed as two signed 16-bit halves, dx low and dy high; a dy of -30 is stored
    // as 0xFFE2. A result of 0 can mean no shift as well as an unknown window.
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)),
                    static_cast<WORD>(static_cast<SHORT>(dy)));
}

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
    // Stays empty for a null hRgn, which takes the window's shape away again. On both failure
    // returns below the region still belongs to the caller.
    std::optional<Region> shape;
    if (hRgn != nullptr) {
        auto region = GdiHandleTable::Instance().GetAs<RegionObject>(hRgn);
        if (!region) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        shape = region->region;
    }
    {
        WindowLock lock;
        Window* w = lock.Require(hWnd);
        if (w == nullptr) return 0;
        w->shape = std::move(shape);
        // A new shape can uncover windows below or hide them, so remembered answers about coverage
        // must be dropped even when no redraw is asked for.
        lock.windows().StackingChanged();
        if (bRedraw) {
            InvalidateWholeLocked(w, true);
            // A top-level window changes the screen's picture itself. A child may give up pixels
            // to its parent, so the parent is exposed over the child's whole rectangle, which is
            // already in the parent's client coordinates.
            if (!w->IsChild())
                lock.user().ScreenChanged();
            else if (Window* parent = lock.Find(w->parent))
                ExposeLocked(parent, Region(w->rect));
        }
    }
    // The window owns the region from now on.
    if (hRgn != nullptr) DeleteObject(hRgn);
    return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
    auto region = GdiHandleTable::Instance().GetAs<RegionObject>(hRgn);
    if (!region) return ERROR;
    WindowLock lock;
    const Window* w = lock.Find(hWnd);
    if (w == nullptr || !w->shape) return ERROR;
    // The caller's region must already exist and has its content replaced by a copy, so changing
    // it later does not alter the window.
    region->region = *w->shape;
    return static_cast<int>(region->region.complexity());
}

// --- text ----------------------------------------------------------------------------------

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    const auto text = reinterpret_cast<LPARAM>(lpString);
    // The text travels as WM_SETTEXT, so the window's own procedure decides what to do with it and
    // whether the call succeeds.
    return ActOnAnyWindow(
        hWnd, [&] { return SendToWindow(hWnd, WM_SETTEXT, 0, text) ? TRUE : FALSE; },
        [&]() -> std::optional<BOOL> {
            auto r = ForwardSend(hWnd, WM_SETTEXT, 0, text);
            // No reply is kept apart from a reply of 0: nullopt says the message was not answered,
            // FALSE that the window refused the text.
            if (!r) return std::nullopt;
            return *r != 0 ? TRUE : FALSE;
        },
        FALSE);
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    // nMaxCount counts the terminator too, as WM_GETTEXT defines it. The text comes from the
    // window's procedure and not from the `text` field directly, so a control may answer with its
    // own.
    return static_cast<int>(SendToWindow(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) {
    return static_cast<int>(SendToWindow(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
