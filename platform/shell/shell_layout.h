#pragma once

#include "wintypes.h"

namespace platform {

// Where the shell puts its bars on a screen: the title bar across the top, the soft-key
// bar across the bottom, and between them the client area a full-screen dialog fills.
// 240 × 320 and 320 × 240 screens get a 26-pixel title bar and a 28-pixel soft-key bar
// (dialogs of 240 × 266 and 320 × 186); 176 × 220 gets 20 and 20 (176 × 180). Other sizes
// take the bars of the nearest class: screens whose shorter side is under 240 the small
// bars, the others the large ones.
struct ShellLayout {
    int screenWidth = 0;
    int screenHeight = 0;
    int titleHeight = 0;
    int barHeight = 0;

    static ShellLayout For(int screenWidth, int screenHeight);

    RECT Screen() const { return {0, 0, screenWidth, screenHeight}; }
    RECT TitleBar() const { return {0, 0, screenWidth, titleHeight}; }
    RECT SoftKeyBar() const { return {0, screenHeight - barHeight, screenWidth, screenHeight}; }
    // Between the two bars: what SHIDIF_SIZEDLGFULLSCREEN gives a dialog.
    RECT Client() const { return {0, titleHeight, screenWidth, screenHeight - barHeight}; }
    // Below the title bar down to the bottom edge: SHIDIF_FULLSCREENNOMENUBAR.
    RECT ClientWithoutBar() const { return {0, titleHeight, screenWidth, screenHeight}; }
};

}  // namespace platform
