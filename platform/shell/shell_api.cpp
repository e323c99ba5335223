// Full-screen dialogs, soft-key bars and the Back key: the shell's API over its bars.
#include "aygshell.h"
#include "platform/shell/menu_bar_registry.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/shell_layout.h"
#include "platform/shell/soft_key_bar_template.h"
#include "sysinfoapi.h"
#include "winbase.h"

using namespace platform;

// Moves and sizes the dialog to the area its flags ask for; a mask without SHIDIM_FLAGS, or flags
// that ask for no sizing, succeed and leave it where it is.
BOOL SHInitDialog(PSHINITDLGINFO pshidi) {
    if (pshidi == nullptr || !IsWindow(pshidi->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((pshidi->dwMask & SHIDIM_FLAGS) == 0) return TRUE;
    const DWORD flags = pshidi->dwFlags;
    const ShellLayout layout =
        ShellLayout::For(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT place;
    // Tested first, so it wins when a sizing flag is set as well. On a 240 × 320 screen the dialog
    // then runs from 26 to 320, 294 pixels high, instead of 266.
    if ((flags & SHIDIF_FULLSCREENNOMENUBAR) != 0) {
        place = layout.ClientWithoutBar();
    } else if ((flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0) {
        place = layout.Client();
    } else {
        return TRUE;
    }
    if (!SetWindowPos(pshidi->hDlg, nullptr, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE)) {
        return FALSE;
    }
    return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi) {
    if (pmbi == nullptr ||
        (pmbi->cbSize != SHMENUBARINFO_PHONE_SIZE && pmbi->cbSize != sizeof(SHMENUBARINFO)) ||
        !IsWindow(pmbi->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared before anything can fail below, so a caller never finds an old handle after a failed
    // load or creation.
    pmbi->hwndMB = nullptr;
    SoftKeyBarTemplate layout;
    // An empty bar needs no resource: the default template goes to the window as it is.
    if ((pmbi->dwFlags & SHCMBF_EMPTYBAR) == 0) {
        DWORD error = 0;
        std::optional<SoftKeyBarTemplate> loaded =
            SoftKeyBarTemplate::Load(pmbi->hInstRes, pmbi->nToolBarId, error);
        if (!loaded) {
            SetLastError(error);
            return FALSE;
        }
        layout = std::move(*loaded);
    }
    DWORD error = 0;
    HWND bar = CreateMenuBarWindow(pmbi->hwndParent, std::move(layout),
                                   (pmbi->dwFlags & SHCMBF_HIDDEN) != 0, error);
    if (bar == nullptr) {
        SetLastError(error);
        return FALSE;
    }
    pmbi->hwndMB = bar;
    return TRUE;
}

// Prefers the bar that is shown, then falls back to the last one registered for the window; null
// when it has none.
HWND SHFindMenuBar(HWND hwnd) {
    if (std::shared_ptr<SoftKeyBar> shown = KeyBarFor(hwnd)) return shown->bar();
    // A bar that is hidden still belongs to its window.
    std::vector<std::shared_ptr<SoftKeyBar>> bars = MenuBarRegistry::Instance().OfParent(hwnd);
    return bars.empty() ? nullptr : bars.back()->bar();
}

void SHSendBackToFocusWindow(UINT uMsg, WPARAM wp, LPARAM lp) {
    // Back acts on its press; the release the bar reports as well changes nothing.
    if (uMsg == WM_HOTKEY && (LOWORD(lp) & MOD_KEYUP) != 0) return;
    // WM_HOTKEY carries the modifiers in the low word and the key in the high word. Any other
    // message skips both tests and reaches the edit window as a backspace.
    if (uMsg == WM_HOTKEY && HIWORD(lp) != VK_TBACK) return;
    static_cast<void>(wp);
    const HWND focus = GetFocus();
    if (focus != nullptr && IsEditWindow(focus)) SendMessageW(focus, WM_CHAR, VK_BACK, 1);
}
