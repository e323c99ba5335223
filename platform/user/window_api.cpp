// The window functions of the phone's API: checks and handle mapping over the window
// table; the work is done by the window manager's modules.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_handle_table.h"
#include "platform/gdi/region.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/remote_windows.h"
#include "platform/user/user_state.h"
#include "platform/user/window_lifetime.h"
#include "platform/user/window_painter.h"
#include "platform/user/window_positioner.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

using namespace platform;

namespace {

bool SameClassName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDialogWindow(const Window& w) { return w.dialog != nullptr; }

}  // namespace

// --- classes ----------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
    if (lpWndClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD error = 0;
    const ATOM atom = ClassTable::Instance().Register(*lpWndClass, error);
    if (atom == 0) SetLastError(error);
    return atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
    auto cls = ClassTable::Instance().Find(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    {
        auto lock = LockUser();
        if (User().windows.AnyOfClass(cls.get())) {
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
    out.lpszClassName = cls->name.c_str();
    *lpWndClass = out;
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
    if (lpClassName == nullptr || nMaxCount <= 0) return 0;
    std::u16string name;
    {
        auto lock = LockUser();
        Window* w = User().windows.Get(hWnd);
        if (w != nullptr && w->cls) name = w->cls->name;
    }
    if (name.empty()) {
        auto foreign = FindForeignWindow(hWnd);
        if (!foreign) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            lpClassName[0] = 0;
            return 0;
        }
        name = foreign->className;
    }
    const std::size_t n =
        std::min<std::size_t>(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::copy(name.begin(), name.begin() + static_cast<long>(n), lpClassName);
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
    request.menu = hMenu;
    request.instance = hInstance;
    request.param = lpParam;
    return CreateWindowFor(std::move(request));
}

BOOL DestroyWindow(HWND hWnd) { return DestroyWindowFor(hWnd); }

BOOL IsWindow(HWND hWnd) {
    if (hWnd == nullptr) return FALSE;
    {
        const auto lock = LockUserToRead();
        if (User().windows.Get(hWnd) != nullptr) return TRUE;
    }
    return FindForeignWindow(hWnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    auto lock = LockUser();
    return hWndParent != hWnd && User().windows.IsAncestor(hWndParent, hWnd) ? TRUE : FALSE;
}

// --- window values ------------------------------------------------------------------------

LONG_PTR GetWindowLongW(HWND hWnd, int nIndex) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
        case GWL_ID:
            return static_cast<LONG_PTR>(w->id);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
        case GWL_USERDATA:
            return w->userData;
        default:
            break;
    }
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
    if (nIndex < 0 || nIndex + 4 > extra) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    auto it = w->extra.find(nIndex);
    return it == w->extra.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (nIndex) {
        case GWL_WNDPROC:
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
    old = w->extra[nIndex];
    w->extra[nIndex] = dwNewLong;
    return old;
}

// --- the tree -----------------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->IsChild()) return w->parent;
    // A pop-up's "parent" is its owner.
    return (w->style & WS_POPUP) != 0 ? w->owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    auto lock = LockUser();
    UserState& user = User();
    Window* w = user.windows.Get(hWndChild);
    Window* parent = user.windows.Get(hWndNewParent);
    if (w == nullptr || (hWndNewParent != nullptr && parent == nullptr) ||
        (parent != nullptr && user.windows.IsAncestor(hWndChild, hWndNewParent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->IsChild() ? w->parent : nullptr;
    if (w->IsChild()) {
        if (Window* p = user.windows.Get(w->parent)) std::erase(p->children, hWndChild);
    } else {
        std::erase(user.windows.topLevels(), hWndChild);
    }
    if (parent != nullptr) {
        w->style |= WS_CHILD;
        w->style &= ~static_cast<DWORD>(WS_POPUP);
        w->parent = hWndNewParent;
        w->owner = nullptr;
        parent->children.insert(parent->children.begin(), hWndChild);
    } else {
        w->style &= ~static_cast<DWORD>(WS_CHILD);
        w->parent = nullptr;
        InsertTopLevelLocked(w);
    }
    InvalidateWholeLocked(w, true);
    user.DirectoryChanged();
    user.ScreenChanged();
    return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    auto lock = LockUser();
    UserState& user = User();
    Window* w = user.windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND>* siblings = &user.windows.topLevels();
    if (w->IsChild()) {
        Window* parent = user.windows.Get(w->parent);
        if (parent == nullptr) return nullptr;
        siblings = &parent->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hWnd);
    switch (uCmd) {
        case GW_HWNDFIRST:
            return siblings->empty() ? nullptr : siblings->front();
        case GW_HWNDLAST:
            return siblings->empty() ? nullptr : siblings->back();
        case GW_HWNDNEXT:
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
    auto lock = LockUser();
    UserState& user = User();
    Window* w = user.windows.Get(hwnd);
    if (w == nullptr) return nullptr;
    switch (gaFlags) {
        case GA_PARENT:
            return w->IsChild() ? w->parent : nullptr;
        case GA_ROOT:
            return user.windows.Root(w)->hwnd;
        case GA_ROOTOWNER: {
            Window* root = user.windows.Root(w);
            for (int depth = 0; depth < 32; ++depth) {
                Window* owner = user.windows.Get(root->owner);
                if (owner == nullptr) break;
                root = owner;
            }
            return root->hwnd;
        }
        default:
            return nullptr;
    }
}

HWND GetDesktopWindow() { return nullptr; }

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    std::u16string className;
    if (lpClassName != nullptr) {
        if (IS_INTRESOURCE(lpClassName)) {
            auto cls = ClassTable::Instance().Find(lpClassName);
            if (!cls) return nullptr;
            className = cls->name;
        } else {
            className = lpClassName;
        }
    }
    {
        auto lock = LockUser();
        UserState& user = User();
        for (HWND h : user.windows.topLevels()) {
            const Window* w = user.windows.Get(h);
            if (w == nullptr || w->destroying) continue;
            if (lpClassName != nullptr && (!w->cls || !SameClassName(w->cls->name, className)))
                continue;
            if (lpWindowName != nullptr && w->text != lpWindowName) continue;
            return h;
        }
    }
    return FindForeignWindowByName(lpClassName != nullptr ? className.c_str() : nullptr,
                                   lpWindowName);
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (lpEnumFunc == nullptr) return FALSE;
    std::vector<HWND> order;
    {
        auto lock = LockUser();
        order = User().windows.topLevels();
    }
    for (HWND h : order) {
        if (!IsWindow(h)) continue;
        if (!lpEnumFunc(h, lParam)) break;
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    {
        auto lock = LockUser();
        if (Window* w = User().windows.Get(hWnd)) {
            if (lpdwProcessId != nullptr) *lpdwProcessId = w->process;
            return w->thread;
        }
    }
    if (auto foreign = FindForeignWindow(hWnd)) {
        if (lpdwProcessId != nullptr) *lpdwProcessId = foreign->process;
        return 0;
    }
    return 0;
}

// --- showing, position and size -------------------------------------------------------------

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    {
        auto lock = LockUser();
        if (User().windows.Get(hWnd) == nullptr) {
            lock.unlock();
            if (auto result = ForwardShowWindow(hWnd, nCmdShow)) return *result;
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    return ShowWindowCommand(hWnd, nCmdShow);
}

BOOL IsWindowVisible(HWND hWnd) {
    {
        auto lock = LockUser();
        if (Window* w = User().windows.Get(hWnd)) return User().windows.IsShown(w) ? TRUE : FALSE;
    }
    auto foreign = FindForeignWindow(hWnd);
    return foreign && foreign->visible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    bool wasDisabled = false;
    bool focusInside = false;
    {
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hWnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = w->IsDisabledStyle();
        if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
        if (bEnable)
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            w->style |= WS_DISABLED;
        focusInside =
            !bEnable && user.focus != nullptr && user.windows.IsAncestor(hWnd, user.focus);
        if (!w->IsChild()) user.DirectoryChanged();
    }
    // A disabled window cannot keep the focus.
    if (focusInside) SetFocusWindow(nullptr);
    SendToWindow(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    PublishWindows();
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    {
        auto lock = LockUser();
        if (Window* w = User().windows.Get(hWnd)) return w->IsDisabledStyle() ? FALSE : TRUE;
    }
    auto foreign = FindForeignWindow(hWnd);
    return foreign && foreign->enabled ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPosition(hWnd, nullptr, X, Y, nWidth, nHeight,
                             SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    return SetWindowPosition(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
}

BOOL BringWindowToTop(HWND hWnd) {
    return SetWindowPosition(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = User().windows.WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr) return FALSE;
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = WindowTable::ClientRect(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    if (lpPoint == nullptr) return FALSE;
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) return FALSE;
    const POINT origin = User().windows.ClientOriginOnScreen(w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    if (lpPoint == nullptr) return FALSE;
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr) return FALSE;
    const POINT origin = User().windows.ClientOriginOnScreen(w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    auto lock = LockUser();
    UserState& user = User();
    POINT from{0, 0};
    POINT to{0, 0};
    if (hWndFrom != nullptr) {
        Window* w = user.windows.Get(hWndFrom);
        if (w == nullptr) return 0;
        from = user.windows.ClientOriginOnScreen(w);
    }
    if (hWndTo != nullptr) {
        Window* w = user.windows.Get(hWndTo);
        if (w == nullptr) return 0;
        to = user.windows.ClientOriginOnScreen(w);
    }
    const LONG dx = from.x - to.x;
    const LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)),
                    static_cast<WORD>(static_cast<SHORT>(dy)));
}

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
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
        auto lock = LockUser();
        UserState& user = User();
        Window* w = user.windows.Get(hWnd);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        w->shape = std::move(shape);
        if (bRedraw) {
            InvalidateWholeLocked(w, true);
            if (!w->IsChild())
                user.ScreenChanged();
            else if (Window* parent = user.windows.Get(w->parent))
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
    auto lock = LockUser();
    Window* w = User().windows.Get(hWnd);
    if (w == nullptr || !w->shape) return ERROR;
    region->region = *w->shape;
    return static_cast<int>(region->region.complexity());
}

// --- text ----------------------------------------------------------------------------------

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    {
        auto lock = LockUser();
        if (User().windows.Get(hWnd) == nullptr) {
            lock.unlock();
            if (auto r = ForwardSend(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)))
                return *r != 0 ? TRUE : FALSE;
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    return SendToWindow(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    return static_cast<int>(SendToWindow(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) {
    return static_cast<int>(SendToWindow(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
