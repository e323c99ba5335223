#pragma once

#include "platform/user/window.h"
#include "winuser.h"

namespace platform {

// Where windows are, how big, in what order, and whether they show.

// Lock held: raises the window; a top-level window takes the windows it owns along, and
// they stay above it.
void BringToTopLocked(Window* window);

// SetWindowPos: WM_WINDOWPOSCHANGING, the change, activation when asked for, then
// WM_WINDOWPOSCHANGED (whose default sends WM_MOVE and WM_SIZE). Hiding the active
// window activates another. Without the lock.
BOOL SetWindowPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// ShowWindow for a window of this process: WM_SHOWWINDOW when the visibility changes,
// then SetWindowPosition. Returns whether the window was visible before.
BOOL ShowWindowCommand(HWND hwnd, int command);

}  // namespace platform
