#pragma once

#include "wintypes.h"

namespace platform {

// The shell's hotkey window, class and title "Tray": it holds the soft keys, Back, Home,
// the volume keys and the record key as hotkeys and hands each press to whoever it
// belongs to (the soft-key bar of the window in front, the home screen, the volume).
// Programs take a key from it with UnregisterFunc1 and give it back by registering the
// key for this window under the shell's id; a key still taken when the window (or thread)
// that took it goes comes back to the shell by itself.
HWND CreateTrayWindow();

}  // namespace platform
