#include "platform/shell/home_screen_painter.h"

#include <algorithm>

#include "platform/shell/shell_theme.h"
#include "platform/shell/title_bar_painter.h"

namespace platform {

namespace {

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

std::u16string HomeScreenPainter::DateText(const SYSTEMTIME& now) {
    static const char16_t* const kWeekdays[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    return Number(now.wMonth) + u"月" + Number(now.wDay) + u"日 星期" +
           kWeekdays[now.wDayOfWeek % 7];
}

void HomeScreenPainter::Paint(HDC dc, const RECT& rect, const HomeScreenContent& content) {
    ShellTheme::FillGradient(dc, rect, ShellTheme::kHomeTop, ShellTheme::kHomeBottom);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const bool small = width < 240 || height < 200;
    const int margin = small ? 6 : 10;

    // The clock, large, with the date under it.
    const int clockHeight = small ? 30 : 40;
    HFONT clockFont = ShellTheme::CreateFont(clockHeight, true);
    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
    HFONT bold = ShellTheme::CreateFont(ShellTheme::kTextHeight, true);
    int y = rect.top + (small ? 6 : 12);
    const std::u16string clock = TitleBarPainter::ClockText(content.now.wHour, content.now.wMinute);
    ShellTheme::Text(dc, clock, {rect.left + margin, y, rect.right - margin, y + clockHeight + 6},
                     DT_SINGLELINE | DT_LEFT | DT_TOP, ShellTheme::kHomeText, clockFont);
    y += clockHeight + (small ? 6 : 10);
    ShellTheme::Text(dc, DateText(content.now),
                     {rect.left + margin, y, rect.right - margin, y + 16},
                     DT_SINGLELINE | DT_LEFT | DT_TOP, ShellTheme::kHomeSubtleText, bold);
    y += small ? 20 : 26;

    // A band of rows, as the phone lists what is new.
    const int rowHeight = small ? 18 : 22;
    struct Row {
        std::u16string label;
        std::u16string value;
    };
    const Row rows[] = {
        {u"所有者", content.owner.empty() ? std::u16string(u"未设置") : content.owner},
        {u"配置文件", content.profile.empty() ? std::u16string(u"正常") : content.profile},
        {u"日历", u"今天没有约会"},
    };
    for (const Row& row : rows) {
        if (y + rowHeight > rect.bottom) break;
        const RECT band{rect.left, y, rect.right, y + rowHeight - 2};
        ShellTheme::FillSolid(dc, band, ShellTheme::kHomeBand);
        ShellTheme::FillSolid(dc, {rect.left, band.top, rect.left + 3, band.bottom},
                              ShellTheme::kMenuHighlightTop);
        const int labelWidth = ShellTheme::TextWidth(dc, row.label + u"：", bold);
        ShellTheme::Text(dc, row.label + u"：",
                         {band.left + margin, band.top, band.right - margin, band.bottom},
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT, ShellTheme::kHomeSubtleText, bold);
        ShellTheme::Text(
            dc, row.value,
            {band.left + margin + labelWidth, band.top, band.right - margin, band.bottom},
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS, ShellTheme::kHomeText, font);
        y += rowHeight;
    }
    DeleteObject(bold);
    DeleteObject(font);
    DeleteObject(clockFont);
}

}  // namespace platform
