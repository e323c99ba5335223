#pragma once

#include <string>
#include <vector>

#include "platform/shell/notification_area.h"
#include "wintypes.h"

namespace platform {

// What the title bar shows: the title of the window in front at the left; at the right
// the programs' notification icons, the signal and battery, and the clock.
struct TitleBarContent {
    std::u16string title;
    std::vector<NotificationArea::Entry> icons;
    int hour = 0;
    int minute = 0;
    int signalBars = 4;        // 0-4; -1 when the radio is off
    int batteryPercent = 100;  // 0-100; -1 when there is no battery
};

class TitleBarPainter {
public:
    static void Paint(HDC dc, const RECT& rect, const TitleBarContent& content);
    // The clock as the title bar shows it, "HH:MM".
    static std::u16string ClockText(int hour, int minute);
};

}  // namespace platform
