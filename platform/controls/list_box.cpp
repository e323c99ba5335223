/*
 * Runs a list box window: Handle offers each message to the shared entry messages first, then
 * deals with keys, scrolling queries and focus, and passes the rest to HandleCommon. Keys go
 * through MoveSelection, which updates the entries, scrolls, redraws and tells the parent, in that
 * order. Painting takes the spinner or the row form, depending on how many rows fit. Changes to
 * the entries and the copy made by Entries hold stateMutex_; other reads take no lock, so changes
 * must come from the window's own thread.
 */
#include "platform/controls/list_box.h"

#include <algorithm>

#include "platform/controls/control_proc.h"
#include "platform/controls/item_messages.h"

namespace platform {

namespace {

constexpr int kRowPadding = 6;
constexpr int kArrowWidth = 7;

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<ListBox>(hwnd, message, wParam, lParam);
}

ListBox::ListBox(HWND hwnd, const CREATESTRUCTW& create) : FormControl(hwnd, create) {}

ItemList ListBox::Entries() const {
    // The copy is made while the lock is held, so another thread gets entries and selection that
    // belong together.
    std::lock_guard guard(stateMutex_);
    return items_;
}

int ListBox::RowHeight() const {
    // Measured at the first use and kept, because layout and painting ask for it often; setting
    // rowHeight_ to 0 forces a new measurement.
    if (rowHeight_ == 0) {
        HDC dc = GetDC(hwnd_);
        rowHeight_ = LineHeight(dc) + kRowPadding;
        ReleaseDC(hwnd_, dc);
    }
    return rowHeight_;
}

int ListBox::VisibleRows() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Only whole rows count: 100 pixels with rows of 18 give 5. The lower bound of 1 keeps the
    // division from failing on a zero height.
    return static_cast<int>(client.bottom - client.top) / std::max(1, RowHeight());
}

// Needed after anything that changes the entries, the selection or the size. It moves top_ no
// further than it must and does not redraw.
void ListBox::KeepInView() {
    const int rows = std::max(1, VisibleRows());
    const int selected = items_.selected();
    if (selected >= 0) {
        if (selected < top_) top_ = selected;
        // The selected row becomes the last one shown: with 4 rows and entry 7 selected, top_
        // becomes 4 and rows 4 to 7 show.
        if (selected >= top_ + rows) top_ = selected - rows + 1;
    }
    // Keeps the last page full, so 10 entries in 4 rows allow a top_ of 0 to 6. The inner max
    // matters when all entries fit, as clamp needs an upper bound not below the lower one.
    top_ = std::clamp(top_, 0, std::max(0, items_.Count() - rows));
}

void ListBox::MoveSelection(int to) {
    if (items_.Count() == 0) return;
    // Callers may pass an index past either end; it stops there and does not wrap.
    to = std::clamp(to, 0, items_.Count() - 1);
    {
        std::lock_guard guard(stateMutex_);
        // At an end of the list the selection stays put, and then nothing is redrawn or reported.
        if (!items_.Select(to)) return;
    }
    KeepInView();
    Redraw();
    // Sent last and outside the lock: the parent may respond with messages to this list, which
    // take the same lock in Handle and should find the new state in place.
    if (style_ & LBS_NOTIFY) Notify(LBN_SELCHANGE);
}

void ListBox::PaintSpinner(HDC dc, const RECT& client) {
    const bool focused = Focused();
    PaintBackground(dc, client, WM_CTLCOLORLISTBOX, focused);
    // Read after PaintBackground, so that a text colour set during that call is used for the
    // arrows too.
    const COLORREF ink = GetTextColor(dc);
    if (style_ & WS_BORDER)
        form_look::DrawFrame(dc, client,
                             focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
    RECT text = client;
    // Leaves 10 pixels free at each side, where the arrows take pixels 2 to 9. The room is kept
    // without focus too, so the text does not shift when the arrows appear.
    InflateRect(&text, -(kArrowWidth + 3), 0);
    // With nothing selected the index is -1, At gives null and the line stays blank.
    if (const ItemList::Item* item = items_.At(items_.selected()))
        DrawLabel(dc, item->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (focused && items_.Count() > 1) {
        const int height = static_cast<int>(client.bottom - client.top);
        // The arrow keeps 2 pixels clear above and below and is at most 14 high: in a height of 20
        // it is 14, starting 3 pixels down.
        const int arrow = std::min(height - 4, 2 * kArrowWidth);
        const int top = static_cast<int>(client.top) + (height - arrow) / 2;
        const RECT left = {client.left + 2, top, client.left + 2 + kArrowWidth, top + arrow};
        const RECT right = {client.right - 2 - kArrowWidth, top, client.right - 2, top + arrow};
        form_look::DrawArrow(dc, left, form_look::Arrow::kLeft, ink);
        form_look::DrawArrow(dc, right, form_look::Arrow::kRight, ink);
    }
}

void ListBox::PaintRows(HDC dc, const RECT& client) {
    PaintBackground(dc, client, WM_CTLCOLORLISTBOX, false);
    // Saved before the loop, which sets the text colour of the context anew for each row.
    const COLORREF ink = GetTextColor(dc);
    const int rowHeight = RowHeight();
    // One more than fits whole, so that a row cut off by the lower edge is drawn as well; the loop
    // ends early when the entries run out.
    const int rows = VisibleRows() + 1;
    const bool scrolls = items_.Count() > VisibleRows();
    const int right = static_cast<int>(client.right) - (scrolls ? 4 : 0);
    for (int i = 0; i < rows; ++i) {
        const int at = top_ + i;
        const ItemList::Item* item = items_.At(at);
        if (item == nullptr) break;
        RECT row = {client.left, client.top + i * rowHeight, right,
                    client.top + (i + 1) * rowHeight};
        const bool selected = at == items_.selected();
        if (selected) form_look::Fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, !Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                         : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                    : ink);
        RECT text = row;
        text.left += 4;
        DrawLabel(dc, item->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // Drawn after the rows, whose highlight would otherwise cover the frame.
    if (style_ & WS_BORDER) form_look::DrawFrame(dc, client, GetSysColor(COLOR_BTNSHADOW));
    if (scrolls) {
        // A thin bar at the right tells where the rows shown stand in the whole list.
        const int height = static_cast<int>(client.bottom - client.top);
        const int count = items_.Count();
        const int shown = VisibleRows();
        const int thumbTop = static_cast<int>(client.top) + height * top_ / count;
        // Position and size are in proportion to the list: 100 pixels, 20 entries, 5 shown and
        // top_ 5 give a thumb from 25 to 50. At least 4 pixels keep it visible in a long list.
        // `count` cannot be 0 here, since `scrolls` requires more entries than rows.
        const int thumbHeight = std::max(4, height * shown / count);
        const RECT track = {right, client.top, client.right, client.bottom};
        form_look::Fill(dc, track, GetSysColor(COLOR_SCROLLBAR));
        const RECT thumb = {right, thumbTop, client.right,
                            std::min<int>(thumbTop + thumbHeight, client.bottom)};
        form_look::Fill(dc, thumb, GetSysColor(COLOR_HIGHLIGHT));
    }
}

void ListBox::Paint(HDC dc, const RECT& client) {
    if (IsSpinner())
        PaintSpinner(dc, client);
    else
        PaintRows(dc, client);
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool changed = false;
    bool answered = false;
    {
        // Held just for the entry message; scrolling and redrawing follow after it is released.
        std::lock_guard guard(stateMutex_);
        answered = AnswerItemMessage(items_, kListBoxMessages, (style_ & LBS_SORT) != 0, message,
                                     wParam, lParam, result, changed);
    }
    if (answered) {
        if (changed) {
            KeepInView();
            Redraw();
        }
        return result;
    }
    switch (message) {
        case WM_GETDLGCODE:
            // A list of rows keeps up and down; a spinner leaves them to the form.
            return IsSpinner() ? 0 : DLGC_WANTARROWS;
        case WM_KEYDOWN: {
            const int selected = items_.selected();
            switch (wParam) {
                case VK_LEFT:
                case VK_UP:
                    // With nothing selected, the first arrow key in either direction picks entry
                    // 0.
                    MoveSelection(selected < 0 ? 0 : selected - 1);
                    return 0;
                case VK_RIGHT:
                case VK_DOWN:
                    MoveSelection(selected < 0 ? 0 : selected + 1);
                    return 0;
                case VK_HOME:
                    MoveSelection(0);
                    return 0;
                case VK_END:
                    // An empty list passes -1, which MoveSelection drops before clamping.
                    MoveSelection(items_.Count() - 1);
                    return 0;
                case VK_PRIOR:
                    // A page is one row less than is shown, so one row carries over: with 5 rows,
                    // entry 6 goes to 2. In a spinner the step is 1.
                    MoveSelection(std::max(0, selected - std::max(1, VisibleRows() - 1)));
                    return 0;
                case VK_NEXT:
                    MoveSelection(selected + std::max(1, VisibleRows() - 1));
                    return 0;
                default:
                    return HandleCommon(message, wParam, lParam);
            }
        }
        // Characters end here and do not reach HandleCommon.
        case WM_CHAR:
            return 0;
        case WM_SIZE:
            // A new height changes how many rows fit, which can leave top_ too far down or the
            // selection out of view.
            KeepInView();
            return 0;
        case WM_SETFONT:
            rowHeight_ = 0;
            KeepInView();
            return HandleCommon(message, wParam, lParam);
        case LB_GETSEL:
            return items_.Has(static_cast<int>(wParam))
                       ? (static_cast<int>(wParam) == items_.selected() ? 1 : 0)
                       : LB_ERR;
        case LB_GETTOPINDEX:
            return top_;
        case LB_SETTOPINDEX:
            if (!items_.Has(static_cast<int>(wParam))) return LB_ERR;
            top_ = static_cast<int>(wParam);
            // The selection has priority: a top row that would hide it is pulled back until it
            // shows.
            KeepInView();
            Redraw();
            return 0;
        case LB_GETITEMHEIGHT:
            return RowHeight();
        case LB_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr || !items_.Has(static_cast<int>(wParam))) return LB_ERR;
            // Fills in the whole client area, which is the answer for a spinner; for rows, only
            // top and bottom are replaced.
            GetClientRect(hwnd_, rect);
            if (!IsSpinner()) {
                // Negative for entries scrolled off above: with top_ 4 and rows of 18, entry 2
                // gets top -36 and bottom -18.
                const int row = static_cast<int>(wParam) - top_;
                rect->top = row * RowHeight();
                rect->bottom = rect->top + RowHeight();
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            if (style_ & LBS_NOTIFY) Notify(LBN_DBLCLK);
            return 0;
        case WM_SETFOCUS:
            if (style_ & LBS_NOTIFY) Notify(LBN_SETFOCUS);
            return HandleCommon(message, wParam, lParam);
        case WM_KILLFOCUS:
            if (style_ & LBS_NOTIFY) Notify(LBN_KILLFOCUS);
            return HandleCommon(message, wParam, lParam);
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform
