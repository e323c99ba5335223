#pragma once

#include <string>

#include "wintypes.h"

namespace platform {

// What the home screen shows when no program window is up: the time large, the date, the
// owner's name and the sound profile in use.
struct HomeScreenContent {
    SYSTEMTIME now;
    std::u16string owner;
    std::u16string profile;
    // What the phone missed while its clock jumped, until the next key press ("" for none).
    std::u16string notice;
};

class HomeScreenPainter {
public:
    // Paints the area between the title bar and the soft-key bar; with `update`, only what
    // lies in it.
    static void Paint(HDC dc, const RECT& rect, const HomeScreenContent& content,
                      const RECT* update = nullptr);
    // The part of `rect` with the time and the date: all that changes from minute to minute.
    static RECT ClockArea(const RECT& rect);
    // "5月10日 星期四"
    static std::u16string DateText(const SYSTEMTIME& now);
};

}  // namespace platform
