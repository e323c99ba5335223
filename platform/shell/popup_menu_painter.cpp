/*
 * Sizes, places and draws a soft-key menu in two separate steps. Place measures the entries and
 * returns a screen rectangle; Paint gets a rectangle in its own context's coordinates and fills
 * it. Both take the row heights from MetricsFor, which keeps the measured height and the drawn
 * rows in agreement. When the client area is too low for all the entries, Paint starts further
 * down the list so that the highlighted one fits.
 */
#include "platform/shell/popup_menu_painter.h"

#include <algorithm>
#include <string>

#include "platform/shell/shell_theme.h"

namespace platform {

namespace {

constexpr int kBorder = 1;
constexpr int kTextPadding = 10;
constexpr int kScreenMargin = 2;

int EntryHeight(const MenuEntry& entry, const PopupMenuPainter::Metrics& m) {
    return entry.separator ? m.separatorHeight : m.rowHeight;
}

// The widest text among the entries, measured in the shell's menu font on a scratch
// context (placing happens before any painting).
int WidestText(const MenuEntries& entries) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
    int widest = 0;
    for (const MenuEntry& entry : entries) {
        if (!entry.separator)
            widest = std::max(widest, ShellTheme::TextWidth(dc, entry.text, font));
    }
    DeleteObject(font);
    DeleteDC(dc);
    return widest;
}

// The first entry shown, so that the highlighted one fits into `height`.
std::size_t FirstVisible(const PopupMenuState& state, const PopupMenuPainter::Metrics& m,
                         int height) {
    const MenuEntries& entries = state.entries();
    // With no highlight there is nothing to scroll to.
    if (state.selected() < 0) return 0;
    const auto selected = static_cast<std::size_t>(state.selected());
    std::size_t first = 0;
    // The height of the entries from `from` through the highlighted one, both included. With rows
    // of 20, a height of 60 and entry 4 highlighted, the spans from 0 and 1 are 100 and 80, so the
    // menu starts at entry 2.
    auto span = [&](std::size_t from) {
        int total = 0;
        for (std::size_t i = from; i <= selected; ++i) total += EntryHeight(entries[i], m);
        return total;
    };
    while (first < selected && span(first) > height) ++first;
    return first;
}

}  // namespace

PopupMenuPainter::Metrics PopupMenuPainter::MetricsFor(const ShellLayout& layout) {
    Metrics m;
    // A bar under 28 pixels selects the tighter set; 28 itself gets the larger one.
    const bool small = layout.barHeight < 28;
    m.rowHeight = small ? 18 : 20;
    m.separatorHeight = small ? 5 : 7;
    m.numberWidth = small ? 14 : 18;
    return m;
}

RECT PopupMenuPainter::Place(const MenuEntries& entries, const ShellLayout& layout, bool rightKey) {
    const Metrics m = MetricsFor(layout);
    // The 4 pixels are the gaps of 2 above and 2 below the rows that Paint leaves inside the
    // border, so both places must change together. Five rows of 20 give 2 + 4 + 100 = 106.
    int height = 2 * kBorder + 4;
    for (const MenuEntry& entry : entries) height += EntryHeight(entry, m);
    const RECT client = layout.Client();
    // A menu taller than the client area is cut to it, and Paint scrolls within what is left.
    height = std::min(height, static_cast<int>(client.bottom - client.top));
    int width = 2 * kBorder + m.numberWidth + WidestText(entries) + 2 * kTextPadding;
    // At least two fifths of the screen, at most the screen less both margins: a screen 240 wide
    // allows 96 to 236.
    width = std::clamp(width, layout.screenWidth * 2 / 5, layout.screenWidth - 2 * kScreenMargin);
    RECT frame;
    frame.bottom = client.bottom;
    frame.top = frame.bottom - height;
    if (rightKey) {
        frame.right = layout.screenWidth - kScreenMargin;
        frame.left = frame.right - width;
    } else {
        frame.left = kScreenMargin;
        frame.right = frame.left + width;
    }
    return frame;
}

void PopupMenuPainter::Paint(HDC dc, const RECT& frame, const PopupMenuState& state,
                             const ShellLayout& layout) {
    const Metrics m = MetricsFor(layout);
    // The whole frame is filled in the border's colour first; filling the inside over it leaves a
    // line of kBorder pixels.
    ShellTheme::FillSolid(dc, frame, ShellTheme::kMenuBorder);
    RECT inside{frame.left + kBorder, frame.top + kBorder, frame.right - kBorder,
                frame.bottom - kBorder};
    ShellTheme::FillSolid(dc, inside, ShellTheme::kMenuBack);

    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
    HFONT bold = ShellTheme::CreateFont(ShellTheme::kTextHeight, true);
    const MenuEntries& entries = state.entries();
    const int available = inside.bottom - inside.top - 4;
    int y = inside.top + 2;
    for (std::size_t i = FirstVisible(state, m, available); i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        const int height = EntryHeight(entry, m);
        // The first row that does not fit whole ends the drawing, so no row runs into the lower
        // gap or the border.
        if (y + height > inside.bottom - 2) break;
        if (entry.separator) {
            const int line = y + height / 2;
            ShellTheme::FillSolid(dc, {inside.left + 4, line, inside.right - 4, line + 1},
                                  ShellTheme::kMenuSeparator);
            y += height;
            continue;
        }
        const bool highlighted = static_cast<int>(i) == state.selected();
        const RECT row{inside.left + 2, y, inside.right - 2, y + height};
        if (highlighted) {
            ShellTheme::FillGradient(dc, row, ShellTheme::kMenuHighlightTop,
                                     ShellTheme::kMenuHighlightBottom);
        }
        // Numbers count from the start of the whole menu, not from the first row shown, so a
        // scrolled menu still shows the digits that PopupMenuState::Key answers to. From the tenth
        // row on no number is drawn, as no digit key reaches it.
        const int number = state.NumberOf(static_cast<int>(i));
        if (number >= 1 && number <= 9) {
            const std::u16string digit(1, static_cast<char16_t>(u'0' + number));
            ShellTheme::Text(dc, digit, {row.left, y, row.left + m.numberWidth, y + height},
                             DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                             highlighted ? ShellTheme::kMenuHighlightText : ShellTheme::kMenuNumber,
                             bold);
        }
        COLORREF color = ShellTheme::kMenuText;
        if (entry.grayed) color = ShellTheme::kMenuTextDisabled;
        if (highlighted) color = ShellTheme::kMenuHighlightText;
        ShellTheme::Text(dc, entry.text,
                         {row.left + m.numberWidth + 4, y, row.right - 4, y + height},
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS, color, font);
        y += height;
    }
    DeleteObject(bold);
    DeleteObject(font);
}

}  // namespace platform
