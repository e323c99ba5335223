#pragma once

#include "commctrl.h"
#include "platform/controls/list_view_layout.h"
#include "platform/controls/list_view_model.h"

namespace platform {

// How a list view looks at the moment: its colours (resolved, no CLR_DEFAULT), styles
// and images.
struct ListViewLook {
    COLORREF text = 0;
    COLORREF background = 0;
    COLORREF textBackground = CLR_NONE;  // CLR_NONE: none of its own
    COLORREF highlight = 0;
    COLORREF highlightText = 0;
    COLORREF inactiveHighlight = 0;  // a selection shown while the list has no focus
    HFONT font = nullptr;
    HIMAGELIST smallImages = nullptr;
    bool focused = false;
    bool showSelectionAlways = false;
    bool fullRowSelect = false;
    bool header = false;
};

// Draws a list view in report view: the header, then each row shown with its icon and
// its texts, the selected row highlighted.
class ListViewPainter {
public:
    static void Paint(HDC dc, const ListViewModel& model, const ListViewLayout& layout,
                      const ListViewLook& look, const RECT& dirty);

private:
    static void PaintHeader(HDC dc, const ListViewModel& model, const ListViewLayout& layout);
    static void PaintRow(HDC dc, const ListViewModel& model, const ListViewLayout& layout,
                         const ListViewLook& look, int item);
    static void PaintScrollIndicator(HDC dc, const ListViewModel& model,
                                     const ListViewLayout& layout);
};

}  // namespace platform
