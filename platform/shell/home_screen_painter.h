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
};

class HomeScreenPainter {
public:
    // Paints the area between the title bar and the soft-key bar.
    static void Paint(HDC dc, const RECT& rect, const HomeScreenContent& content);
    // "5月10日 星期四"
    static std::u16string DateText(const SYSTEMTIME& now);
};

}  // namespace platform
