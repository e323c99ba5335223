/*
 * Draws the list from back to front: background, rows, header if wanted, and last the scroll bar,
 * which lies over the right edge of the rows. Positions come from the layout, texts and states
 * from the model, and colours from the look, except for the header and scroll bar, which use
 * system colours. Paint sets up the device context's font, background mode and text colour and
 * restores them at the end. The row and header steps therefore change the text colour without
 * putting it back.
 */
#include "platform/controls/list_view_painter.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    // Zero-width columns and very low headers lead to empty or inverted rectangles, which are
    // dropped before a brush is created.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

UINT AlignmentOf(int format) {
    // The mask removes other format bits, which would otherwise make a right-aligned or centred
    // column fall through to the left.
    switch (format & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return DT_RIGHT;
        case LVCFMT_CENTER:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

void DrawCellText(HDC dc, std::u16string_view text, RECT rect, UINT alignment) {
    if (text.empty() || rect.right <= rect.left) return;
    // The length is passed because a view need not end in a null. DT_VCENTER works only together
    // with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the text as it is.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
              alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

void ListViewPainter::Paint(HDC dc, const ListViewModel& model, const ListViewLayout& layout,
                            const ListViewLook& look, const RECT& dirty) {
    Fill(dc, layout.client, look.background);
    // Without a font the one already selected stays in use, and the null oldFont means nothing is
    // put back.
    HGDIOBJ oldFont = look.font != nullptr ? SelectObject(dc, look.font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = GetTextColor(dc);

    const int first = std::max(layout.topIndex, 0);
    for (int item = first; item < model.itemCount(); ++item) {
        RECT row = layout.RowBounds(item);
        // Tops increase with the index, so the first row below the client area ends the loop. A
        // row cut off at the bottom is still drawn.
        if (row.top >= layout.client.bottom) break;
        if (row.bottom <= dirty.top || row.top >= dirty.bottom) continue;
        PaintRow(dc, model, layout, look, item);
    }
    if (look.header) PaintHeader(dc, model, layout);
    PaintScrollIndicator(dc, model, layout);

    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

void ListViewPainter::PaintRow(HDC dc, const ListViewModel& model, const ListViewLayout& layout,
                               const ListViewLook& look, int item) {
    // Dereferenced unchecked: the item must exist, which the loop in Paint ensures.
    const ListViewItem& data = *model.Item(item);
    const bool selected = (data.state & LVIS_SELECTED) != 0;
    // Without the focus a selected row looks like any other, unless showSelectionAlways is set.
    const bool shown = selected && (look.focused || look.showSelectionAlways);
    const COLORREF mark = look.focused ? look.highlight : look.inactiveHighlight;
    const COLORREF markText = look.focused ? look.highlightText : look.text;

    // Must come before the icon and the texts, which it would cover.
    if (shown && look.fullRowSelect) Fill(dc, layout.RowBounds(item), mark);

    if (look.smallImages != nullptr && layout.iconWidth > 0 && data.image >= 0) {
        RECT icon = layout.IconRect(item);
        ImageList_Draw(look.smallImages, data.image, dc, icon.left, icon.top, ILD_TRANSPARENT);
    }

    // Report view has the model's columns; the other views one column as wide as the list.
    const int columns = static_cast<int>(layout.columnWidths.size());
    for (int column = 0; column < columns; ++column) {
        std::u16string_view text = model.Text(item, column);
        const ListViewColumn* described = model.Column(column);
        // The layout can have a column that the model does not describe; it is drawn left-aligned.
        const int format = described != nullptr ? described->format : LVCFMT_LEFT;
        RECT cell = layout.TextRect(item, column);
        const bool highlighted = shown && (look.fullRowSelect || column == 0);
        if (shown && !look.fullRowSelect && column == 0) {
            // Only the label is marked: as wide as its text.
            RECT label = layout.LabelRect(item);
            SIZE extent;
            GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
            // A text 30 pixels wide gets a mark of 34, cut off at the column's right edge.
            label.right =
                std::min(label.right, label.left + extent.cx + 2 * ListViewLayout::kTextPadding);
            Fill(dc, label, mark);
        } else if (!highlighted && look.textBackground != CLR_NONE && !text.empty()) {
            Fill(dc, layout.SubItemRect(item, column), look.textBackground);
        }
        SetTextColor(dc, highlighted ? markText : look.text);
        // Column 0 is drawn to the left whatever its format says.
        DrawCellText(dc, text, cell, column == 0 ? DT_LEFT : AlignmentOf(format));
    }
}

void ListViewPainter::PaintHeader(HDC dc, const ListViewModel& model,
                                  const ListViewLayout& layout) {
    // The band spans the whole client width, also right of the last column.
    RECT band{layout.client.left, layout.client.top, layout.client.right,
              layout.client.top + layout.headerHeight};
    Fill(dc, band, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int column = 0; column < model.columnCount(); ++column) {
        int left = layout.ColumnLeft(column);
        int right = left + model.Column(column)->width;
        // In a column of 8 pixels or less no width remains, and DrawCellText draws nothing.
        RECT cell{left + 4, band.top, right - 4, band.bottom};
        DrawCellText(dc, model.Column(column)->text, cell,
                     AlignmentOf(model.Column(column)->format));
        Fill(dc, RECT{right - 1, band.top + 2, right, band.bottom - 2},
             GetSysColor(COLOR_BTNSHADOW));
    }
    Fill(dc, RECT{band.left, band.bottom - 1, band.right, band.bottom},
         GetSysColor(COLOR_BTNSHADOW));
}

void ListViewPainter::PaintScrollIndicator(HDC dc, const ListViewModel& model,
                                           const ListViewLayout& layout) {
    const int page = layout.CountPerPage();
    const int count = model.itemCount();
    // Past this point count is at least 2, so the divisions below cannot be by zero.
    if (count <= page) return;
    // A thin bar at the right edge: where the rows shown are among all of them.
    const int width = 3;
    const int top = layout.client.top + layout.headerHeight;
    const int height = layout.client.bottom - top;
    RECT track{layout.client.right - width, top, layout.client.right, layout.client.bottom};
    Fill(dc, track, GetSysColor(COLOR_SCROLLBAR));
    // With a height of 200, 40 items, a page of 10 and top row 20, the thumb starts 100 below the
    // track's top and is 50 high.
    int thumbTop = top + height * layout.topIndex / count;
    // Long lists would shrink the thumb to nothing, so it keeps at least 4 pixels.
    int thumbHeight = std::max(height * page / count, 4);
    RECT thumb{track.left, thumbTop, track.right, std::min(thumbTop + thumbHeight, track.bottom)};
    Fill(dc, thumb, GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace platform
