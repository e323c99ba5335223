// The dialog's window procedure: the dialog procedure first, then what every dialog does
// by default.
#include "platform/user/activation.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lock.h"
#include "wingdi.h"
#include "winuser.h"

using namespace platform;

namespace {

// Gives null both for a handle of no window and for a window that is not a dialog. The pointer
// reaches into the window's own state, so it may be used only while the caller's lock is held.
DialogState* StateOf(const WindowLock& lock, HWND hwnd) {
    const Window* w = lock.Find(hwnd);
    return w != nullptr ? w->dialog.get() : nullptr;
}

// Records the focus only when it lies on a window below the dialog. If the dialog itself or an
// outside window has it, the earlier saved control stays on record.
void SaveFocus(HWND dialog) {
    WindowLock lock;
    const UserState& user = lock.user();
    DialogState* state = StateOf(lock, dialog);
    if (state != nullptr && user.focus != nullptr && user.focus != dialog &&
        user.windows.IsAncestor(dialog, user.focus))
        state->savedFocus = user.focus;
}

// Gives the focus back to the control that had it, or to the first tab stop (or the
// dialog) when `justActivated` is false.
void RestoreFocus(HWND dialog, bool justActivated) {
    HWND target = nullptr;
    {
        WindowLock lock;
        DialogState* state = StateOf(lock, dialog);
        // EndDialog marks the dialog ended before it moves the focus onto it, so the WM_SETFOCUS
        // that follows stops here and no control gets the focus back.
        if (state == nullptr || state->ended) return;
        HWND saved = state->savedFocus;
        // The saved control is used up by one restore. It may have been destroyed or moved
        // elsewhere since it was saved, hence the lookup and ancestor check below.
        state->savedFocus = nullptr;
        if (saved != nullptr && saved != dialog && lock.Find(saved) != nullptr &&
            lock.windows().IsAncestor(dialog, saved))
            target = saved;
    }
    if (target == nullptr) {
        if (justActivated) return;
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target == nullptr) target = dialog;
    }
    // Selects the whole text (0 to -1) of a control that takes EM_SETSEL, as when tabbing into it.
    // On mere reactivation this is skipped, so the user's selection survives.
    if (!justActivated && target != dialog &&
        (SendToWindow(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendToWindow(target, EM_SETSEL, 0, -1);
    if (target != dialog || !justActivated) {
        HWND current = nullptr;
        {
            // The focus is copied out and the lock dropped, because SetFocusWindow sends messages
            // and must run without it. A target that already has the focus is left alone.
            WindowLock lock;
            current = lock.user().focus;
        }
        if (current != target) SetFocusWindow(target);
    }
}

// Asks the direct children in z-order and takes the first that reports itself as the default push
// button. It sends messages, so the caller must not hold the lock.
HWND DefaultButton(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendToWindow(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
    }
    return nullptr;
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            // The question goes to the dialog itself and so passes through DefDlgProcW again: the
            // dialog procedure may supply a brush, else DefWindowProcW supplies the window colour.
            auto brush = reinterpret_cast<HBRUSH>(
                SendToWindow(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
            if (brush == nullptr) brush = GetSysColorBrush(COLOR_WINDOW);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            return 1;
        }
        case WM_SHOWWINDOW:
            if (!wParam) SaveFocus(hwnd);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE)
                RestoreFocus(hwnd, true);
            else
                SaveFocus(hwnd);
            // DefWindowProcW is not called here, since it would put the focus on the dialog window
            // instead of the remembered control.
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(hwnd, false);
            return 0;
        case DM_SETDEFID: {
            WindowLock lock;
            if (DialogState* state = StateOf(lock, hwnd))
                state->defaultId = static_cast<UINT>(wParam);
            return TRUE;
        }
        case DM_GETDEFID: {
            UINT id = 0;
            {
                WindowLock lock;
                if (const DialogState* state = StateOf(lock, hwnd)) id = state->defaultId;
            }
            // Id 0 stands for "none set", so the buttons are searched instead. The lock is
            // released by now because that search sends messages.
            if (id == 0) {
                if (HWND button = DefaultButton(hwnd)) id = static_cast<UINT>(GetDlgCtrlID(button));
            }
            // The low word is the id and the high word is the marker that tells a real answer from
            // 0: id 1 gives 0x534B0001.
            return id != 0 ? MAKELONG(static_cast<WORD>(id), DC_HASDEFID) : 0;
        }
        case WM_NEXTDLGCTL: {
            HWND target = nullptr;
            // A non-zero low word of lParam means wParam is the control's handle. Otherwise wParam
            // is a direction, non-zero for the previous tab stop, counted from the focus if it is
            // inside the dialog.
            if (LOWORD(lParam) != 0) {
                target = reinterpret_cast<HWND>(wParam);
            } else {
                HWND focus = GetFocus();
                if (focus == nullptr || !IsChild(hwnd, focus)) focus = nullptr;
                target = GetNextDlgTabItem(hwnd, focus, wParam != 0);
            }
            if (target != nullptr) {
                if (SendToWindow(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                    SendToWindow(target, EM_SETSEL, 0, -1);
                SetFocusWindow(target);
            }
            return 0;
        }
        case WM_GETFONT: {
            WindowLock lock;
            const DialogState* state = StateOf(lock, hwnd);
            return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
        }
        case WM_CLOSE: {
            // As if Cancel were pressed, unless a disabled Cancel button says otherwise.
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            if (cancel != nullptr && !IsWindowEnabled(cancel)) return 0;
            // Posted rather than sent, so WM_CLOSE has returned before the dialog procedure acts
            // on the command. lParam is null when there is no Cancel button.
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    DLGPROC proc = nullptr;
    bool isDialog = false;
    bool resultSet = false;
    {
        // Every message of a dialog comes here: a look, and a change only when the last
        // message left a result behind.
        const WindowReadLock lock;
        const Window* w = lock.Find(hDlg);
        if (w != nullptr && w->dialog) {
            isDialog = true;
            proc = w->dialog->proc;
            resultSet = w->dialog->msgResult != 0;
        }
    }
    if (!isDialog) return DefWindowProcW(hDlg, Msg, wParam, lParam);
    if (resultSet) {
        WindowLock lock;
        if (DialogState* state = StateOf(lock, hDlg)) state->msgResult = 0;
    }
    const INT_PTR handled = proc != nullptr ? proc(hDlg, Msg, wParam, lParam) : 0;
    // The procedure may have destroyed the dialog. One look tells, and gives the result it
    // left, which nothing below changes before it is answered.
    LONG_PTR msgResult = 0;
    {
        const WindowReadLock lock;
        const Window* w = lock.Find(hDlg);
        if (w == nullptr) return 0;
        if (w->dialog) msgResult = w->dialog->msgResult;
    }
    switch (Msg) {
        // These answer with the procedure's own result.
        case WM_INITDIALOG:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            if (handled != 0 || Msg == WM_INITDIALOG || Msg == WM_COMPAREITEM ||
                Msg == WM_VKEYTOITEM || Msg == WM_CHARTOITEM)
                return handled;
            return DefWindowProcW(hDlg, Msg, wParam, lParam);
        default:
            break;
    }
    if (handled == 0) return DefaultDialogHandling(hDlg, Msg, wParam, lParam);
    return msgResult;
}
