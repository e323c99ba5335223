#pragma once

#include <string_view>

#include "wingdi.h"
#include "wintypes.h"

namespace platform {

// The look of the shell, as on a Windows Mobile 6 Smartphone: dark bars with white text
// at the top and the bottom, white menus with a blue highlight, a blue home screen.
struct ShellTheme {
    static constexpr COLORREF kTitleTop = RGB(66, 74, 92);
    static constexpr COLORREF kTitleBottom = RGB(10, 12, 18);
    static constexpr COLORREF kTitleText = RGB(255, 255, 255);
    static constexpr COLORREF kBarTop = RGB(74, 84, 104);
    static constexpr COLORREF kBarBottom = RGB(8, 10, 16);
    static constexpr COLORREF kBarEdge = RGB(140, 152, 176);
    static constexpr COLORREF kBarDivider = RGB(110, 120, 140);
    static constexpr COLORREF kBarText = RGB(255, 255, 255);
    static constexpr COLORREF kBarTextDisabled = RGB(128, 132, 140);
    static constexpr COLORREF kMenuBack = RGB(255, 255, 255);
    static constexpr COLORREF kMenuBorder = RGB(36, 44, 62);
    static constexpr COLORREF kMenuText = RGB(0, 0, 0);
    static constexpr COLORREF kMenuTextDisabled = RGB(150, 150, 150);
    static constexpr COLORREF kMenuNumber = RGB(96, 104, 120);
    static constexpr COLORREF kMenuSeparator = RGB(190, 194, 204);
    static constexpr COLORREF kMenuHighlightTop = RGB(120, 170, 236);
    static constexpr COLORREF kMenuHighlightBottom = RGB(30, 84, 188);
    static constexpr COLORREF kMenuHighlightText = RGB(255, 255, 255);
    static constexpr COLORREF kHomeTop = RGB(36, 104, 176);
    static constexpr COLORREF kHomeBottom = RGB(6, 28, 72);
    static constexpr COLORREF kHomeText = RGB(255, 255, 255);
    static constexpr COLORREF kHomeSubtleText = RGB(196, 216, 240);
    static constexpr COLORREF kHomeBand = RGB(16, 56, 112);

    // The shell's text: "System" at 9 points, about 12 pixels, as the phone's dialogs use.
    static constexpr int kTextHeight = 12;

    // A font of the shell's face; the caller deletes it.
    static HFONT CreateFont(int pixelHeight, bool bold);
    // Fills `rect` with a vertical gradient from `top` to `bottom`; with `only`, just the
    // rows of it that `only` spans.
    static void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom,
                             const RECT* only = nullptr);
    static void FillSolid(HDC dc, const RECT& rect, COLORREF color);
    // Draws `text` in `rect` with `format` in `color`, the background left as it is.
    static void Text(HDC dc, std::u16string_view text, RECT rect, UINT format, COLORREF color,
                     HFONT font);
    // The width of `text` in `font`.
    static int TextWidth(HDC dc, std::u16string_view text, HFONT font);
};

}  // namespace platform
