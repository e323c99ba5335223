#pragma once

#include <memory>

#include "platform/shell/soft_key_bar.h"
#include "winuser.h"

namespace platform {

// The soft-key bar's window (class "menu_worker"): an unactivated pop-up across the bottom
// of the screen, owned by the window whose bar it is. The shell's hotkey window hands it
// the soft keys and Back as kBarKeyMessage; a drop-down key runs its pop-up menu in a
// loop of its own until a choice or a cancel, as the phone's menus do. In the window dump a
// bar adds "keys" (each key's "text" and "enabled", as the bar shows them) and, while its
// menu is open, "menu" ("items", the rows' texts without separators, and "selected").
inline constexpr UINT kBarKeyMessage = WM_USER + 500;  // wParam the key, lParam 1 on release
inline constexpr const char16_t* kMenuBarClass = u"menu_worker";

// Creates the bar window for `parent`; null with `error` set when the window cannot be
// made. Shown at once unless `hidden`.
HWND CreateMenuBarWindow(HWND parent, SoftKeyBarTemplate layout, bool hidden, DWORD& error);

// The bar that the shell's keys reach while `window` is in front: its shown bar (the
// newest when several are shown). A bar or the shell's own menu window stands for the
// window it belongs to. Null when there is none.
std::shared_ptr<SoftKeyBar> KeyBarFor(HWND window);

// What Back does when nobody has taken it over: an edit box with the focus deletes a
// character; a dialog is cancelled (IDCANCEL); any other window steps back, and the home
// screen comes to the front.
void DefaultBackAction(HWND window);

// Whether `window` is an edit box, which takes Back as a deleted character.
bool IsEditWindow(HWND window);

}  // namespace platform
