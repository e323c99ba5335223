/*
 * Paints the title bar from right to left: clock, battery, signal, notification icons, then the
 * title in the space that remains. `right` is the running edge: each part ends at it and then
 * moves it left by its own width and a gap, so the order of the steps is the layout. DrawSignal
 * and DrawBattery return the width they took for this purpose. The background comes first because
 * the rest is drawn over it.
 */
#include "platform/shell/title_bar_painter.h"

#include <algorithm>

#include "platform/shell/shell_theme.h"

namespace platform {

namespace {

constexpr int kMargin = 4;
constexpr int kGap = 3;

// Pixels that are not opaque are skipped, which lets the gradient show through.
void DrawIcon(HDC dc, int left, int top, const IconImage& image) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const IconPixel& pixel = image.At(x, y);
            if (pixel.opaque) SetPixel(dc, left + x, top + y, pixel.color);
        }
    }
}

// Four bars of rising height, the missing ones as stubs; a cross when the radio is off.
int DrawSignal(HDC dc, int right, int midY, int bars) {
    const int width = 13;
    const int left = right - width;
    const int bottom = midY + 5;
    // Two diagonals of seven pixels over columns left + 3 to left + 9; they meet at i = 3, in
    // column left + 6.
    if (bars < 0) {
        for (int i = 0; i < 7; ++i) {
            SetPixel(dc, left + 3 + i, bottom - 8 + i, ShellTheme::kTitleText);
            SetPixel(dc, left + 9 - i, bottom - 8 + i, ShellTheme::kTitleText);
        }
        return width;
    }
    // The bars are 3, 5, 7 and 9 pixels high, two wide and one apart. With `bars` = 2 the first
    // two are drawn in full and the others as a single dimmed row at the bottom.
    for (int i = 0; i < 4; ++i) {
        const int height = 3 + 2 * i;
        const RECT bar{left + i * 3 + 1, bottom - height, left + i * 3 + 3, bottom};
        const bool lit = i < bars;
        ShellTheme::FillSolid(dc, lit ? bar : RECT{bar.left, bottom - 1, bar.right, bottom},
                              lit ? ShellTheme::kTitleText : ShellTheme::kBarTextDisabled);
    }
    return width;
}

int DrawBattery(HDC dc, int right, int midY, int percent) {
    const int width = 16;
    // A width of 0 tells Paint to leave no gap either, so the signal moves up to the clock.
    if (percent < 0) return 0;
    const int left = right - width;
    // The body is 14 by 8 pixels; the last two of the 16 columns are the contact at its right end.
    const RECT body{left, midY - 4, right - 2, midY + 4};
    const COLORREF white = ShellTheme::kTitleText;
    ShellTheme::FillSolid(dc, {body.left, body.top, body.right, body.top + 1}, white);
    ShellTheme::FillSolid(dc, {body.left, body.bottom - 1, body.right, body.bottom}, white);
    ShellTheme::FillSolid(dc, {body.left, body.top, body.left + 1, body.bottom}, white);
    ShellTheme::FillSolid(dc, {body.right - 1, body.top, body.right, body.bottom}, white);
    ShellTheme::FillSolid(dc, {body.right, midY - 2, body.right + 2, midY + 2}, white);
    // The outline and a one-pixel space at each side leave 10 columns for the charge. Rounded to
    // the nearest, 50 percent fills 5 columns, 5 percent fills 1 and 4 percent fills none.
    const int inner = body.right - body.left - 4;
    const int filled = (inner * std::clamp(percent, 0, 100) + 50) / 100;
    if (filled > 0) {
        const COLORREF fill = percent <= 20 ? RGB(236, 72, 56) : RGB(120, 220, 96);
        ShellTheme::FillSolid(
            dc, {body.left + 2, body.top + 2, body.left + 2 + filled, body.bottom - 2}, fill);
    }
    return width;
}

}  // namespace

std::u16string TitleBarPainter::ClockText(int hour, int minute) {
    // The clamp keeps each part at two digits: 7 gives "07" and 120 gives "99".
    auto two = [](int v) {
        v = std::clamp(v, 0, 99);
        return std::u16string{static_cast<char16_t>(u'0' + v / 10),
                              static_cast<char16_t>(u'0' + v % 10)};
    };
    return two(hour) + u":" + two(minute);
}

void TitleBarPainter::Paint(HDC dc, const RECT& rect, const TitleBarContent& content) {
    ShellTheme::FillGradient(dc, rect, ShellTheme::kTitleTop, ShellTheme::kTitleBottom);
    // The lowest row is a black line, which is why the texts below end at rect.bottom - 1 and the
    // icons are centred in one row less.
    ShellTheme::FillSolid(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, RGB(0, 0, 0));
    const int midY = (rect.top + rect.bottom) / 2;

    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, true);
    int right = rect.right - kMargin;

    const std::u16string clock = ClockText(content.hour, content.minute);
    const int clockWidth = ShellTheme::TextWidth(dc, clock, font);
    ShellTheme::Text(dc, clock, {right - clockWidth, rect.top, right, rect.bottom - 1},
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT, ShellTheme::kTitleText, font);
    right -= clockWidth + kGap + 1;

    const int battery = DrawBattery(dc, right, midY, content.batteryPercent);
    if (battery > 0) right -= battery + kGap;
    right -= DrawSignal(dc, right, midY, content.signalBars) + kGap;

    // The programs' icons, the oldest at the left, ending where the system's begin.
    int iconsWidth = 0;
    // The icons are drawn left to right but must end at `right`, so their total width is needed
    // before the first one.
    for (const auto& entry : content.icons) iconsWidth += entry.image.width + 1;
    int x = right - iconsWidth;
    for (const auto& entry : content.icons) {
        const int top = rect.top + (rect.bottom - rect.top - 1 - entry.image.height) / 2;
        // An icon that would start left of the bar is left out whole, yet x still advances, so
        // when space is short the newest icons stay in place.
        if (x >= rect.left) DrawIcon(dc, x, top, entry.image);
        x += entry.image.width + 1;
    }
    right -= iconsWidth + kGap;

    if (right > rect.left + kMargin && !content.title.empty()) {
        ShellTheme::Text(dc, content.title, {rect.left + kMargin, rect.top, right, rect.bottom - 1},
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS,
                         ShellTheme::kTitleText, font);
    }
    // One font serves both the clock and the title, so it is deleted only after the last text.
    DeleteObject(font);
}

}  // namespace platform
