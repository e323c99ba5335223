#pragma once

#include "winuser.h"

namespace platform {

// A window of the shell's own that fills the area between the title bar and the soft-key
// bar, as a full-screen dialog does: the home screen, the contacts list. The class is
// registered with `proc` on first use. The window is made hidden; null when it cannot be.
HWND CreateShellAreaWindow(const char16_t* className, WNDPROC proc, const char16_t* title);

}  // namespace platform
