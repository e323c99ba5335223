/*
 * Paints the soft-key bar: gradient, top edge, divider and the two labels, each centred in its
 * half. Empty labels give a plain bar.
 */
#include "platform/shell/soft_key_bar_painter.h"

#include "platform/shell/shell_theme.h"

namespace platform {

void SoftKeyBarPainter::Paint(HDC dc, const RECT& rect, const SoftKeyLabels& labels) {
    ShellTheme::FillGradient(dc, rect, ShellTheme::kBarTop, ShellTheme::kBarBottom);
    ShellTheme::FillSolid(dc, {rect.left, rect.top, rect.right, rect.top + 1},
                          ShellTheme::kBarEdge);
    // For a 240-pixel bar from 292 to 320, middle is 120 and inset 7: the divider fills column 120
    // from 300 to 313, and the labels get 2 to 118 and 123 to 238, clear of it.
    const int middle = (rect.left + rect.right) / 2;
    const int inset = (rect.bottom - rect.top) / 4;
    // With a single label there is nothing to divide.
    if (!labels.left.empty() && !labels.right.empty()) {
        ShellTheme::FillSolid(dc, {middle, rect.top + inset + 1, middle + 1, rect.bottom - inset},
                              ShellTheme::kBarDivider);
    }
    HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS;
    const RECT left{rect.left + 2, rect.top + 1, middle - 2, rect.bottom};
    const RECT right{middle + 3, rect.top + 1, rect.right - 2, rect.bottom};
    ShellTheme::Text(dc, labels.left, left, format,
                     labels.leftEnabled ? ShellTheme::kBarText : ShellTheme::kBarTextDisabled,
                     font);
    ShellTheme::Text(dc, labels.right, right, format,
                     labels.rightEnabled ? ShellTheme::kBarText : ShellTheme::kBarTextDisabled,
                     font);
    DeleteObject(font);
}

}  // namespace platform
