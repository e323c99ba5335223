#pragma once

#include <vector>

#include "wintypes.h"

namespace platform {

// Where a report-view list puts its header, rows, icons and texts, in client coordinates.
// Rows are as high as the taller of the font and the small images, plus one pixel.
class ListViewLayout {
public:
    // Space left of the icon, and around the texts.
    static constexpr int kIconMargin = 2;
    static constexpr int kTextPadding = 2;

    RECT client;
    int headerHeight = 0;
    int rowHeight = 1;
    int iconWidth = 0;  // of the small images; 0 without an image list
    int iconHeight = 0;
    std::vector<int> columnWidths;  // columns in order
    int topIndex = 0;

    static int RowHeightFor(int fontHeight, int imageHeight);

    // Rows that fit whole below the header, at least one.
    int CountPerPage() const;
    int RowTop(int item) const;
    int ColumnLeft(int column) const;
    int TotalWidth() const;

    // The whole row across every column.
    RECT RowBounds(int item) const;
    RECT IconRect(int item) const;
    // The text of column 0, right of the icon.
    RECT LabelRect(int item) const;
    // Column `subItem` of the row (column 0 includes the icon).
    RECT SubItemRect(int item, int subItem) const;
    // The text of column `subItem`, inside its padding.
    RECT TextRect(int item, int subItem) const;

    struct Hit {
        int item = -1;
        int subItem = 0;
        UINT flags = 0;  // LVHT_*
    };
    Hit HitTest(POINT point, int itemCount) const;
};

}  // namespace platform
