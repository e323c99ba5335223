#pragma once

#include <string>

#include "wintypes.h"

namespace platform {

// What the shell reads of the window manager's state for drawing the screen, without
// sending messages (the windows' threads may be busy while a frame is drawn). Call
// without the window manager's lock.
struct FrontWindowFacts {
    HWND foreground = nullptr;  // the active top-level window, null when none
    std::u16string title;
    RECT rect;  // the foreground window on the screen
};

FrontWindowFacts ReadFrontWindow();

// The window with the focus, whichever thread it belongs to (GetFocus sees only the
// calling thread's); null when none.
HWND FocusWindow();

// What the shell draws over the windows changed (a menu, the clock, an icon): the screen
// counts as changed, so that front ends draw it again.
void NoteScreenChanged();

}  // namespace platform
