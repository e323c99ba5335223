/*
 * Draws the home screen from content passed in and keeps no state between calls. Paint lays down
 * the gradient first, then the clock and date, the rows and finally the notice, each over what
 * came before. Every position comes from a Layout computed from the rectangle. ClockArea uses the
 * same Layout, so the block a caller invalidates matches the block Paint draws.
 */
#include "platform/shell/home_screen_painter.h"

#include "platform/shell/shell_theme.h"
#include "platform/shell/title_bar_painter.h"

namespace platform {

namespace {

// Digits come off the low end and go in at the front: 12 gives "2", then "12". Zero and negative
// values return "0" early, as the loop would leave the text empty.
std::u16string Number(int value) {
    std::u16string text;
    if (value <= 0) return u"0";
    while (value > 0) {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    }
    return text;
}

}  // namespace

// wDayOfWeek counts from Sunday as 0, so the table starts with 日 and 4 gives 四. The modulo keeps
// an out-of-range day inside the table.
std::u16string HomeScreenPainter::DateText(const SYSTEMTIME& now) {
    static const char16_t* const kWeekdays[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    return Number(now.wMonth) + u"月" + Number(now.wDay) + u"日 星期" +
           kWeekdays[now.wDayOfWeek % 7];
}

namespace {

// Where the parts of the home screen go in `rect`.
struct Layout {
    bool small = false;
    int margin = 0;
    int clockHeight = 0;
    int clockTop = 0;
    int dateTop = 0;
    int rowsTop = 0;
    int rowHeight = 0;

    // Each top builds on the one before it. A 240 by 200 area at top 0 is not small: clock at 12,
    // date at 12 + 40 + 10 = 62, rows at 88. One pixel less either way gives the small set: 6, 42
    // and 62.
    explicit Layout(const RECT& rect) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        small = width < 240 || height < 200;
        margin = small ? 6 : 10;
        clockHeight = small ? 30 : 40;
        clockTop = rect.top + (small ? 6 : 12);
        dateTop = clockTop + clockHeight + (small ? 6 : 10);
        rowsTop = dateTop + (small ? 20 : 26);
        rowHeight = small ? 18 : 22;
    }
};

// A null `b` means no limit, so everything overlaps it. The strict comparisons treat right and
// bottom as exclusive: rectangles that only share an edge do not overlap.
bool Overlaps(const RECT& a, const RECT* b) {
    return b == nullptr ||
           (a.left < b->right && b->left < a.right && a.top < b->bottom && b->top < a.bottom);
}

}  // namespace

// Ends where the first row begins, so repainting the clock leaves the rows alone.
RECT HomeScreenPainter::ClockArea(const RECT& rect) {
    return {rect.left, rect.top, rect.right, Layout(rect).rowsTop};
}

void HomeScreenPainter::Paint(HDC dc, const RECT& rect, const HomeScreenContent& content,
                              const RECT* update) {
    ShellTheme::FillGradient(dc, rect, ShellTheme::kHomeTop, ShellTheme::kHomeBottom, update);
    const Layout layout(rect);
    const int margin = layout.margin;
    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
    HFONT bold = ShellTheme::CreateFont(ShellTheme::kTextHeight, true);

    // The clock, large, with the date under it.
    if (Overlaps(ClockArea(rect), update)) {
        HFONT clockFont = ShellTheme::CreateFont(layout.clockHeight, true);
        const std::u16string clock =
            TitleBarPainter::ClockText(content.now.wHour, content.now.wMinute);
        ShellTheme::Text(dc, clock,
                         {rect.left + margin, layout.clockTop, rect.right - margin,
                          layout.clockTop + layout.clockHeight + 6},
                         DT_SINGLELINE | DT_LEFT | DT_TOP, ShellTheme::kHomeText, clockFont);
        ShellTheme::Text(
            dc, DateText(content.now),
            {rect.left + margin, layout.dateTop, rect.right - margin, layout.dateTop + 16},
            DT_SINGLELINE | DT_LEFT | DT_TOP, ShellTheme::kHomeSubtleText, bold);
        DeleteObject(clockFont);
    }

    // A band of rows, as the phone lists what is new.
    const int rowHeight = layout.rowHeight;
    struct Row {
        std::u16string label;
        std::u16string value;
    };
    const Row rows[] = {
        {u"所有者", content.owner.empty() ? std::u16string(u"未设置") : content.owner},
        {u"配置文件", content.profile.empty() ? std::u16string(u"正常") : content.profile},
        {u"日历", u"今天没有约会"},
    };
    // In the 240 by 200 case the rows start at 88, 110 and 132, which leaves y at 154 for the
    // notice.
    int y = layout.rowsTop;
    for (const Row& row : rows) {
        // A row that does not fit whole ends the list. y then stays put, so the notice, which
        // needs the same height, is left out too.
        if (y + rowHeight > rect.bottom) break;
        // Two pixels less than the row step, so the gradient shows between bands.
        const RECT band{rect.left, y, rect.right, y + rowHeight - 2};
        // Moves on before the overlap test, so a skipped row still takes up its place.
        y += rowHeight;
        if (!Overlaps(band, update)) continue;
        ShellTheme::FillSolid(dc, band, ShellTheme::kHomeBand);
        ShellTheme::FillSolid(dc, {rect.left, band.top, rect.left + 3, band.bottom},
                              ShellTheme::kMenuHighlightTop);
        // Measured in the bold font that draws the label, so the value starts right behind it.
        const int labelWidth = ShellTheme::TextWidth(dc, row.label + u"：", bold);
        ShellTheme::Text(dc, row.label + u"：",
                         {band.left + margin, band.top, band.right - margin, band.bottom},
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT, ShellTheme::kHomeSubtleText, bold);
        ShellTheme::Text(
            dc, row.value,
            {band.left + margin + labelWidth, band.top, band.right - margin, band.bottom},
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS, ShellTheme::kHomeText, font);
    }
    // What was missed, in a band of its own under the rows.
    if (!content.notice.empty() && y + rowHeight <= rect.bottom) {
        // The notice takes the next row's place: with y at 154 and a row height of 22, the area
        // must reach down to 176.
        const RECT band{rect.left, y, rect.right, y + rowHeight - 2};
        if (Overlaps(band, update)) {
            ShellTheme::FillSolid(dc, band, ShellTheme::kHomeBand);
            ShellTheme::FillSolid(dc, {rect.left, band.top, rect.left + 3, band.bottom},
                                  ShellTheme::kMenuHighlightTop);
            ShellTheme::Text(dc, content.notice,
                             {band.left + margin, band.top, band.right - margin, band.bottom},
                             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS,
                             ShellTheme::kHomeText, bold);
        }
    }
    // Both fonts are made anew for each paint; nothing returns before this point, so they are
    // released every time.
    DeleteObject(bold);
    DeleteObject(font);
}

}  // namespace platform
