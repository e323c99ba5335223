#pragma once

#include "wintypes.h"

namespace platform {

// The phone's contacts list (class "ContactsList", title "联系人"), which the home screen's
// right soft key opens. This phone keeps no contacts, so the list says "没有联系人" in the
// middle of the area between the bars. Its right soft key "返回", like Back, closes it and
// brings the home screen back. It lives on the shell's thread, one at a time: opening it
// again brings the open one to the front. It holds no key of its own, so a program window
// in front keeps every key.
HWND ShowContactsWindow();

// Closes the list if it is open, without touching the home screen (the shell is ending).
void CloseContactsWindow();

}  // namespace platform
