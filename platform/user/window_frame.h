#pragma once

#include "wintypes.h"

namespace platform {

// The border the window manager draws around a window, in pixels on each side, from its
// styles and, for a top-level window, its place on the screen.
//
// A child gets one pixel for WS_BORDER or WS_DLGFRAME and one more for each of
// WS_EX_CLIENTEDGE and WS_EX_STATICEDGE. A top-level window gets the same, but only while
// it leaves part of the shell's client area (between the title bar and the soft-key bar)
// uncovered: a window that fills that area is a full-screen window, whose edges are the
// shell's bars and the screen's sides. Captions take no room of their own; the title of
// the window in front shows in the shell's title bar.
int WindowBorderWidth(DWORD style, DWORD exStyle, const RECT& windowRect);

// Whether a top-level window at `windowRect` covers the whole client area the shell
// leaves between its bars on this phone's screen.
bool FillsShellClientArea(const RECT& windowRect);

}  // namespace platform
