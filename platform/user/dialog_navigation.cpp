// Keys in dialogs: up and down move between tab stops, the action key is OK (or the
// default button), Back is Cancel.
#include <vector>

#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lock.h"
#include "winuser.h"

using namespace platform;

namespace {

// The dialog's controls that can take the focus by key, in tab order.
std::vector<HWND> Controls(HWND dialog) {
    // Hands back a copy of the child list, hidden and disabled windows included, so callers walk
    // it with no lock held and filter it themselves. A dialog that is gone gives an empty list.
    WindowLock lock;
    const Window* w = lock.Find(dialog);
    if (w == nullptr) return {};
    return w->children;
}

// A handle copied by Controls may be stale by now; a window that is gone or being destroyed counts
// as unable to take the focus and is skipped.
bool CanFocus(HWND hwnd) {
    WindowLock lock;
    const Window* w = lock.Find(hwnd);
    return w != nullptr && w->IsVisibleStyle() && !w->IsDisabledStyle() && !w->destroying;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// The dialog's child that holds `hwnd` (a control inside a control counts as the outer).
HWND ControlOf(HWND dialog, HWND hwnd) {
    WindowLock lock;
    // Climbs from parent to parent until the next one up is the dialog. An edit inside a combo box
    // of the dialog thus gives the combo box; a window that is no child, or hangs under another
    // parent, gives null.
    const Window* w = lock.Find(hwnd);
    while (w != nullptr && w->IsChild() && w->parent != dialog) w = lock.Find(w->parent);
    return w != nullptr && w->IsChild() && w->parent == dialog ? w->hwnd : nullptr;
}

void MoveFocus(HWND dialog, HWND to) {
    // When the search found no candidate, the focus stays where it is.
    if (to == nullptr) return;
    // TRUE in lParam says that wParam is a window handle and not a direction. Sending the message
    // leaves the focus change to the dialog's own procedure.
    SendToWindow(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
}

}  // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    const std::vector<HWND> controls = Controls(hDlg);
    if (controls.empty()) return nullptr;
    const long n = static_cast<long>(controls.size());
    // Stays -1 when no control is given or it does not belong to the dialog; the search then
    // begins at one end of the list.
    long start = -1;
    if (hCtl != nullptr) {
        const HWND control = ControlOf(hDlg, hCtl);
        for (long i = 0; i < n; ++i) {
            if (controls[static_cast<std::size_t>(i)] == control) start = i;
        }
    }
    // The last step, n, comes back to the starting control itself, so a lone tab stop is its own
    // successor.
    for (long step = 1; step <= n; ++step) {
        // C++ keeps the sign in %, hence the added n: with 5 controls, one step back from 0 gives
        // (-1 % 5 + 5) % 5 = 4.
        long i = 0;
        if (start < 0)
            i = bPrevious ? n - step : step - 1;
        else
            i = ((start + (bPrevious ? -step : step)) % n + n) % n;
        const HWND candidate = controls[static_cast<std::size_t>(i)];
        if ((StyleOf(candidate) & WS_TABSTOP) && CanFocus(candidate)) return candidate;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    const std::vector<HWND> controls = Controls(hDlg);
    if (controls.empty()) return nullptr;
    const long n = static_cast<long>(controls.size());
    // A null or foreign control is treated as the first position, so the group of control 0 is
    // searched.
    long at = 0;
    const HWND control = hCtl != nullptr ? ControlOf(hDlg, hCtl) : nullptr;
    for (long i = 0; i < n; ++i) {
        if (controls[static_cast<std::size_t>(i)] == control) at = i;
    }
    // The group runs from a WS_GROUP control to the next one.
    long first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    // The end lies just before the next WS_GROUP control, or at the last control of the dialog.
    long last = at;
    while (last + 1 < n && !(StyleOf(controls[static_cast<std::size_t>(last + 1)]) & WS_GROUP))
        ++last;
    const long size = last - first + 1;
    for (long step = 1; step <= size; ++step) {
        // Wraps inside the group only. With a group at 2 to 4, forward from 4 gives (2 + 1) % 3 =
        // 0, which is control 2; backward from 2 gives offset 2, which is control 4.
        const long offset = ((at - first + (bPrevious ? -step : step)) % size + size) % size;
        const HWND candidate = controls[static_cast<std::size_t>(first + offset)];
        if (CanFocus(candidate)) return candidate;
    }
    // Reached when nothing in the group can take the focus, the starting control included.
    return control;
}

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// translate or dispatch it again.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    if (lpMsg == nullptr || hDlg == nullptr) return FALSE;
    bool allKeys = false;
    {
        // The lock is held for this block only, because the sends below run window procedures.
        WindowLock lock;
        if (lock.Find(hDlg) == nullptr || !lock.windows().IsAncestor(hDlg, lpMsg->hwnd))
            return FALSE;
        allKeys = lock.user().allKeys;
    }
    if (lpMsg->message == WM_KEYDOWN && !allKeys) {
        // The target window is asked first which keys it wants. DLGC_WANTMESSAGE in the answer
        // turns off all the key handling below.
        const LRESULT code = SendToWindow(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam,
                                          reinterpret_cast<LPARAM>(lpMsg));
        if ((code & DLGC_WANTMESSAGE) == 0) {
            switch (lpMsg->wParam) {
                case VK_UP:
                case VK_DOWN:
                    // Leaving the switch leads to the dispatch at the end, so the control receives
                    // the arrow key itself.
                    if (code & DLGC_WANTARROWS) break;
                    MoveFocus(hDlg, GetNextDlgTabItem(hDlg, GetFocus(), lpMsg->wParam == VK_UP));
                    return TRUE;
                case VK_TAB:
                    if (code & DLGC_WANTTAB) break;
                    // Shift with Tab goes backwards; a held key makes GetKeyState negative.
                    MoveFocus(hDlg, GetNextDlgTabItem(hDlg, GetFocus(), GetKeyState(VK_SHIFT) < 0));
                    return TRUE;
                case VK_RETURN: {
                    HWND focus = GetFocus();
                    // A focused button that reports itself as the default is pressed ahead of the
                    // dialog's stored default id.
                    if (focus != nullptr && IsChild(hDlg, focus) &&
                        (SendToWindow(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
                        SendToWindow(hDlg, WM_COMMAND,
                                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                                     reinterpret_cast<LPARAM>(focus));
                        return TRUE;
                    }
                    // The answer packs the id in the low word and DC_HASDEFID in the high word;
                    // without that mark the id means nothing and IDOK is used.
                    const auto defId = static_cast<DWORD>(SendToWindow(hDlg, DM_GETDEFID, 0, 0));
                    if (HIWORD(defId) == DC_HASDEFID) {
                        HWND button = GetDlgItem(hDlg, LOWORD(defId));
                        // A disabled default button swallows the key without a command. When no
                        // control has the id, the command is still sent, with a null handle.
                        if (button == nullptr || IsWindowEnabled(button))
                            SendToWindow(hDlg, WM_COMMAND, MAKEWPARAM(LOWORD(defId), BN_CLICKED),
                                         reinterpret_cast<LPARAM>(button));
                    } else {
                        SendToWindow(hDlg, WM_COMMAND, IDOK,
                                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
                    }
                    return TRUE;
                }
                case VK_ESCAPE:
                    // The command goes out whether or not the dialog has a Cancel button.
                    SendToWindow(hDlg, WM_COMMAND, IDCANCEL,
                                 reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
                    return TRUE;
                default:
                    break;
            }
        }
    }
    // Translation comes first, as it queues the character message from the key that is then
    // dispatched.
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}
