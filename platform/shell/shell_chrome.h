#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/shell/notification_area.h"
#include "platform/shell/popup_menu_state.h"
#include "platform/shell/soft_key_bar_painter.h"
#include "wintypes.h"

namespace platform {

// The shell's parts of every frame, drawn over the composed windows: the title bar with
// the title of the window in front, the notification icons and the clock; the soft-key
// bar of the window in front, and its pop-up menu while one is open. Drawing them at
// composition keeps them true to the window in front whatever the windows' threads do.
class ShellChrome {
public:
    struct State {
        int screenWidth = 0;
        int screenHeight = 0;
        HWND foreground = nullptr;
        std::u16string title;
        RECT foregroundRect;
        bool hasBar = false;  // the window in front (or its owner) has a shown bar
        SoftKeyLabels labels;
        std::optional<PopupMenuState> menu;
        bool menuOnRight = true;
        std::vector<NotificationArea::Entry> icons;
        SYSTEMTIME now;
        int signalBars = 4;
        int batteryPercent = 100;
    };

    // Reads the state to draw, without the window manager's lock held.
    static State Gather(int screenWidth, int screenHeight);
    static void Paint(Surface& screen, const State& state);
    // Both, for the screen's size.
    static void Paint(Surface& screen);

    // The signal strength the title bar shows, 0-4, or -1 with the radio off; the
    // telephony module sets it.
    static void SetSignalBars(int bars);
};

// The phone's screen as it shows now: the windows (WindowManager::ComposeScreen) with the
// shell's parts over them. What front ends show and screenshots keep.
void ComposePhoneScreen(Surface& screen);

}  // namespace platform
