// Modal and modeless dialogs and their end.
#include "platform/user/activation.h"
#include "platform/user/dialog_builder.h"
#include "platform/user/messaging.h"
#include "platform/user/window_lifetime.h"
#include "platform/user/window_lock.h"
#include "platform/user/window_positioner.h"
#include "winbase.h"
#include "winres.h"
#include "winuser.h"

using namespace platform;

namespace {

// The result points into the loaded resource, so callers read it and do not free it. Null means
// that the resource was not found or could not be loaded.
const DLGTEMPLATE* FindTemplate(HINSTANCE instance, LPCWSTR name) {
    HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (resource == nullptr) return nullptr;
    HGLOBAL data = LoadResource(instance, resource);
    if (data == nullptr) return nullptr;
    return static_cast<const DLGTEMPLATE*>(LockResource(data));
}

// A copy of the dialog's state taken under the lock, so that the modal loop can test it while
// messages run without the lock. The defaults describe a window that is gone or is no dialog.
struct DialogProgress {
    bool exists = false;
    bool ended = false;
    bool shown = false;
    INT_PTR result = 0;
};

DialogProgress ProgressOf(HWND hwnd) {
    WindowLock lock;
    DialogProgress p;
    const Window* w = lock.Find(hwnd);
    if (w == nullptr || !w->dialog) return p;
    p.exists = true;
    p.ended = w->dialog->ended;
    p.shown = w->dialog->shown;
    p.result = w->dialog->result;
    return p;
}

// The modal loop: the dialog's own messages go through IsDialogMessageW, everything else
// is dispatched as usual. It ends with EndDialog or when the dialog goes; WM_QUIT is put
// back for the loop outside.
INT_PTR RunModal(HWND hwnd, HWND owner, bool showNow) {
    // Skipped when the dialog already ended during WM_INITDIALOG. An owner that was disabled
    // beforehand is not marked either, so it stays disabled after this dialog, as it was.
    if (owner != nullptr && !ProgressOf(hwnd).ended && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        WindowLock lock;
        // This mark says who owes the owner an EnableWindow. EndDialog or the end of this loop,
        // whichever comes first, clears it and does the enabling, so it happens once.
        if (Window* w = lock.Find(hwnd)) w->dialog->ownerDisabled = true;
    }
    if (showNow && !ProgressOf(hwnd).ended && IsWindow(hwnd))
        ShowWindowCommand(hwnd, SW_SHOWNORMAL);
    MSG msg;
    for (;;) {
        // Read afresh on each round, because any message handled below may end or destroy the
        // dialog.
        const DialogProgress progress = ProgressOf(hwnd);
        if (!progress.exists || progress.ended) break;
        // Peeking first shows when the queue is empty; GetMessageW alone would block before a
        // still hidden dialog could be shown.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A dialog that did not show itself shows once there is nothing else to do.
            if (!progress.shown) ShowWindowCommand(hwnd, SW_SHOWNORMAL);
            // Waits for the next message. If showing the dialog just ended it, the WM_NULL that
            // EndDialog posts lets this return and the loop notice.
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        } else if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A true result means that the message has been dealt with, so dispatching it as well
        // would handle it twice.
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Taken before the window is destroyed, since the result is stored in the window's own state.
    const DialogProgress progress = ProgressOf(hwnd);
    bool reenable = false;
    {
        WindowLock lock;
        if (Window* w = lock.Find(hwnd)) {
            // Still set when the loop ended without EndDialog, for instance on WM_QUIT.
            reenable = w->dialog->ownerDisabled;
            w->dialog->ownerDisabled = false;
        }
    }
    // The owner is enabled before the dialog is destroyed, because a disabled owner could not take
    // the activation over.
    if (reenable && owner != nullptr) EnableWindow(owner, TRUE);
    if (progress.exists) DestroyWindowFor(hwnd);
    // -1 when the window was destroyed during the loop: its state went with it, and so did any
    // result.
    return progress.exists ? progress.result : -1;
}

// A control or other child given as parent is replaced by its top-level window, so a modal dialog
// disables that whole window.
HWND OwnerOf(HWND parent) {
    if (parent == nullptr) return nullptr;
    HWND root = GetAncestor(parent, GA_ROOT);
    return root != nullptr ? root : parent;
}

}  // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (hWndParent != nullptr && !IsWindow(hWndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    HWND owner = OwnerOf(hWndParent);
    bool visible = false;
    HWND hwnd =
        BuildDialog(hInstance, hDialogTemplate, owner, lpDialogFunc, dwInitParam, true, visible);
    // Also reached when the dialog procedure destroyed the dialog in WM_INITDIALOG. If it called
    // EndDialog there, the window still exists and RunModal returns the result without showing it.
    if (hwnd == nullptr) return -1;
    return RunModal(hwnd, owner, visible);
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const DLGTEMPLATE* tmpl = FindTemplate(hInstance, lpTemplateName);
    if (tmpl == nullptr) return -1;
    return DialogBoxIndirectParamW(hInstance, tmpl, hWndParent, lpDialogFunc, dwInitParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    bool visible = false;
    const bool child = lpTemplate != nullptr && (lpTemplate->style & WS_CHILD) != 0;
    // A WS_CHILD dialog keeps the exact parent it was given; any other is owned by the parent's
    // top-level window.
    HWND parent = child ? hWndParent : OwnerOf(hWndParent);
    HWND hwnd =
        BuildDialog(hInstance, lpTemplate, parent, lpDialogFunc, dwInitParam, false, visible);
    if (hwnd != nullptr && visible && IsWindow(hwnd)) ShowWindowCommand(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const DLGTEMPLATE* tmpl = FindTemplate(hInstance, lpTemplateName);
    if (tmpl == nullptr) return nullptr;
    return CreateDialogIndirectParamW(hInstance, tmpl, hWndParent, lpDialogFunc, dwInitParam);
}

// Ends the dialog without destroying it: a modal one is destroyed by RunModal after its loop, and
// a modeless one stays hidden until the program destroys it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    HWND owner = nullptr;
    bool reenable = false;
    {
        WindowLock lock;
        Window* w = lock.Find(hDlg);
        if (w == nullptr || !w->dialog) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->dialog->result = nResult;
        w->dialog->ended = true;
        owner = w->owner;
        reenable = w->dialog->ownerDisabled;
        w->dialog->ownerDisabled = false;
    }
    // Must come before the activation below: ActivateWindow on a disabled owner would hand the
    // activation back to the enabled window it owns, which may be this dialog.
    if (reenable && owner != nullptr) EnableWindow(owner, TRUE);
    // The focus leaves the controls first, so that nothing is restored into them.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hDlg, focus)) SetFocusWindow(hDlg);
    bool active = false;
    {
        WindowLock lock;
        active = lock.user().active == hDlg;
    }
    // Activation moves only if the dialog has it, so ending a background dialog does not pull its
    // owner to the front.
    if (active) {
        if (owner != nullptr && IsWindow(owner))
            ActivateWindow(owner);
        else
            ActivateOther(hDlg);
    }
    // SWP_NOACTIVATE because the activation was already settled above.
    SetWindowPosition(hDlg, nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // Wakes the modal loop.
    PostMessageW(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
