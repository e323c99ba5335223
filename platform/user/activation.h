#pragma once

#include "winuser.h"

namespace platform {

// The active (foreground) window and the focus. These send WM_ACTIVATE, WM_KILLFOCUS and
// WM_SETFOCUS to the windows involved, on their own threads, and must be called without
// the lock.

// Makes the window's top-level window active and the foreground window, and raises it.
// A disabled window hands activation to the enabled window it owns (its modal dialog).
// Returns the window that was active before.
HWND ActivateWindow(HWND hwnd);
// `leaving` is hidden, disabled or going: if it (or the focus within it) is active,
// activation moves to its owner, else to the next window of the z-order that can take
// it, else to nobody.
void ActivateOther(HWND leaving);
// SetFocus: activates the window's top-level window first. Null takes the focus away.
// Returns the window that had the focus, or null when the window cannot take it.
HWND SetFocusWindow(HWND hwnd);
// SetCapture: the window takes the mouse capture (null, or a handle of no window, releases
// it). Sends nothing. Returns the window that had it.
HWND SetCaptureWindow(HWND hwnd);

}  // namespace platform
