#pragma once

#include "platform/shell/home_screen_painter.h"
#include "wintypes.h"

namespace platform {

// The home screen (class "DesktopExplorerWindow"): the area between the bars when no
// program window is in front, with its soft keys "开始" (the Start menu) and "联系人" (the
// contacts list, contacts_window.h). It lies at the bottom of the z-order, so it shows and
// takes the keys whenever nothing else does, and repaints at every new minute.
HWND CreateHomeScreenWindow();

// What the home screen shows now: the phone's time, the owner's name from
// "ControlPanel\Owner" (else the model's), the sound profile in use.
HomeScreenContent CurrentHomeScreenContent();

}  // namespace platform
