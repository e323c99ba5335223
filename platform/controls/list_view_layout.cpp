/*
 * Computes where a list's header, rows, icons and texts lie, purely from the fields the caller has
 * filled in, and keeps no state of its own. Vertical positions come from RowTop and horizontal
 * ones from ColumnLeft, and the rectangle functions build on these two. HitTest runs the same
 * arithmetic backwards, so a click lands on the row that was drawn there.
 */
#include "platform/controls/list_view_layout.h"

#include <algorithm>
#include <cstddef>

#include "commctrl.h"

namespace platform {

// A font of 12 with images of 16 gives 17.
int ListViewLayout::RowHeightFor(int fontHeight, int imageHeight) {
    return std::max(std::max(fontHeight, imageHeight), 1) + 1;
}

int ListViewLayout::CountPerPage() const {
    // A row cut off at the bottom does not count: a client height of 100 with a header of 20 and
    // rows of 17 gives 80 / 17 = 4.
    int height = client.bottom - client.top - headerHeight;
    return std::max(height / std::max(rowHeight, 1), 1);
}

int ListViewLayout::RowTop(int item) const {
    // Items above topIndex get a top above the header's lower edge; nothing is clipped here.
    return client.top + headerHeight + (item - topIndex) * rowHeight;
}

int ListViewLayout::ColumnLeft(int column) const {
    int x = client.left;
    // A column past the last one yields the right edge of the whole row.
    for (int c = 0; c < column && static_cast<std::size_t>(c) < columnWidths.size(); ++c)
        x += columnWidths[static_cast<std::size_t>(c)];
    return x;
}

int ListViewLayout::TotalWidth() const {
    int total = 0;
    for (int w : columnWidths) total += w;
    return total;
}

RECT ListViewLayout::RowBounds(int item) const {
    int top = RowTop(item);
    return RECT{client.left, top, client.left + TotalWidth(), top + rowHeight};
}

RECT ListViewLayout::SubItemRect(int item, int subItem) const {
    int top = RowTop(item);
    int left = ColumnLeft(subItem);
    int width = subItem >= 0 && static_cast<std::size_t>(subItem) < columnWidths.size()
                    ? columnWidths[static_cast<std::size_t>(subItem)]
                    : 0;
    return RECT{left, top, left + width, top + rowHeight};
}

RECT ListViewLayout::IconRect(int item) const {
    int top = RowTop(item);
    int left = client.left + (iconWidth > 0 ? kIconMargin : 0);
    int y = top + (rowHeight - iconHeight) / 2;
    return RECT{left, y, left + iconWidth, y + iconHeight};
}

RECT ListViewLayout::LabelRect(int item) const {
    RECT icon = IconRect(item);
    RECT column = SubItemRect(item, 0);
    // In a column narrower than the icon the label shrinks to an empty rectangle at the column's
    // right edge.
    int left = std::min(icon.right, column.right);
    return RECT{left, column.top, std::max(left, static_cast<int>(column.right)), column.bottom};
}

RECT ListViewLayout::TextRect(int item, int subItem) const {
    RECT r = subItem == 0 ? LabelRect(item) : SubItemRect(item, subItem);
    r.left += kTextPadding;
    r.right -= kTextPadding;
    // A column narrower than both paddings would give an inverted rectangle; it becomes an empty
    // one.
    if (r.right < r.left) r.right = r.left;
    return r;
}

ListViewLayout::Hit ListViewLayout::HitTest(POINT point, int itemCount) const {
    Hit hit;
    if (point.y < client.top + headerHeight) {
        hit.flags = LVHT_ABOVE;
        return hit;
    }
    if (point.x < client.left) {
        hit.flags = LVHT_TOLEFT;
        return hit;
    }
    if (point.x >= client.left + TotalWidth()) {
        hit.flags = LVHT_TORIGHT;
        return hit;
    }
    // The header test above keeps the dividend from being negative. With topIndex 3, a header of
    // 20 and rows of 17, y = 60 gives 3 + 40 / 17 = 5.
    int row = topIndex + (point.y - client.top - headerHeight) / std::max(rowHeight, 1);
    if (row >= itemCount) {
        hit.flags = point.y >= client.bottom ? LVHT_BELOW : LVHT_NOWHERE;
        return hit;
    }
    hit.item = row;
    for (std::size_t c = 0; c < columnWidths.size(); ++c) {
        RECT r = SubItemRect(row, static_cast<int>(c));
        if (point.x >= r.left && point.x < r.right) {
            hit.subItem = static_cast<int>(c);
            break;
        }
    }
    RECT icon = IconRect(row);
    hit.flags = iconWidth > 0 && point.x >= icon.left && point.x < icon.right ? LVHT_ONITEMICON
                                                                              : LVHT_ONITEMLABEL;
    return hit;
}

}  // namespace platform
