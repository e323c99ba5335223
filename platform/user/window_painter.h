#pragma once

#include <functional>

#include "platform/gdi/region.h"
#include "platform/user/window.h"
#include "winuser.h"

namespace platform {

// What needs drawing, device contexts onto the windows' pixels, and the hand-over of
// finished pixels to the screen. "Locked" functions need the lock of LockUser().

// Adds `area` (client coordinates) to what the window must draw.
void InvalidateLocked(Window* window, const Region& area, bool erase);
// The window's whole client area and frame must be drawn again.
void InvalidateWholeLocked(Window* window, bool erase);
// `area` (window coordinates) of the window has been uncovered or changed: it and every
// visible descendant under it are drawn again.
void ExposeLocked(Window* window, const Region& area);
void ValidateLocked(Window* window, const Region* area);

// The first window of the thread (parents before children, the top of the z-order
// first) that is shown and has something to draw.
HWND FindPaintWindowLocked(DWORD thread, const std::function<bool(HWND)>& accept);

// The top-level window's paints wait while a window above covers it wholly.
void PaintOnlyWhenSeen(HWND hwnd);

// Copies what the thread's top-level windows drew to the pixels the screen shows.
void PresentThreadLocked(DWORD thread);
// The same for every window, keeping them marked: for a picture of the screen taken
// while the drawing threads wait (virtual time).
void PresentAllLocked();

HDC BeginWindowPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndWindowPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A context on the window's client area (or the whole window) for GetDC.
HDC WindowContext(HWND hwnd, bool client);
// UpdateWindow: draws what is invalid in the window and its descendants now.
BOOL UpdateWindowTree(HWND hwnd);
// GetDC(hwnd) asks here; installed when the first window is made.
void InstallWindowContextProvider();

}  // namespace platform
