/*
 * Runs the list-view control: it turns window messages into changes of an item model, notices to
 * the parent and repaints. ListViewProc finds the ListView object of a window and passes messages
 * to Handle, which calls the method for each request. Notices are sent synchronously, so the
 * parent can change the items or destroy the window before Notify returns; methods that go on
 * afterwards check destroyed_ and look items up again. Geometry is worked out afresh by Layout for
 * painting, hit testing and rectangles alike. Publish copies texts and selection into a locked
 * snapshot, which other code reads through ListViewSnapshotOf.
 */
#include "platform/controls/list_view.h"

#include <algorithm>
#include <memory>

#include "platform/controls/control_registry.h"
#include "platform/controls/list_view_painter.h"

namespace platform {

namespace {

using Registry = ControlRegistry<ListView>;

// The callback marker is a special pointer value, not a string, so it must be tested before the
// text is read.
std::u16string TextFrom(LPCWSTR text) {
    // A text the parent would supply on demand is not asked for: it shows empty.
    if (text == nullptr || text == LPSTR_TEXTCALLBACKW) return {};
    return std::u16string(text);
}

// Copies as much as fits and always ends it with a zero, returning the length without that zero.
// With capacity 5, "abcdef" gives n = min(6, 4) = 4, so "abcd" is stored and out[4] is the zero.
// Without a usable buffer nothing is written and the result is 0.
int CopyText(std::u16string_view text, LPWSTR out, int capacity) {
    if (out == nullptr || out == LPSTR_TEXTCALLBACKW || capacity <= 0) return 0;
    int n = std::min(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
    return n;
}

// Going through the signed type brings back a -1 that was sent as an unsigned WPARAM.
int IntFrom(WPARAM value) { return static_cast<int>(static_cast<INT_PTR>(value)); }
int IntFrom(LPARAM value) { return static_cast<int>(value); }

POINT PointFrom(LPARAM lParam) {
    // The casts to SHORT keep the sign: a low word of 0xFFFF is x = -1, a point just left of the
    // client area, not 65535.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// Measures in a temporary memory DC, so no window is needed. The old font is selected back before
// the DC is deleted, and a failed measurement falls back to 12.
int FontHeightOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics;
    BOOL ok = GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return ok ? static_cast<int>(metrics.tmHeight) : 12;
}

// Fills in the item fields; the header is left to Notify.
NMLISTVIEW ItemNotice(int item, LPARAM param) {
    NMLISTVIEW notice;
    notice.iItem = item;
    notice.lParam = param;
    return notice;
}

}  // namespace

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // This shared pointer keeps the object alive until the message is done, even if a notice sent
    // on the way destroys the window and the registry drops its entry.
    std::shared_ptr<ListView> self = Registry::Instance().Find(hwnd);
    if (!self) {
        // The object is made at the first creation message that arrives. Other messages before
        // that, and those after the object is removed, get the default handling.
        if (message != WM_NCCREATE && message != WM_CREATE)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The two messages report failure differently: -1 stops WM_CREATE, FALSE stops
        // WM_NCCREATE.
        if (create == nullptr) return message == WM_CREATE ? -1 : FALSE;
        self = std::make_shared<ListView>(hwnd, *create);
        Registry::Instance().Add(hwnd, self);
    }
    // This is the last message a window gets. The object is told before its entry goes, because
    // calls further up the stack may still be running on it and must see that the window is gone.
    if (message == WM_NCDESTROY) {
        self->Destroyed();
        Registry::Instance().Remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// Leaves the caller's snapshot untouched when the window has no list view.
bool ListViewSnapshotOf(HWND hwnd, ListViewSnapshot& snapshot) {
    std::shared_ptr<ListView> list = Registry::Instance().Find(hwnd);
    if (!list) return false;
    snapshot = list->Snapshot();
    return true;
}

ListView::ListView(HWND hwnd, const CREATESTRUCTW& create)
    : hwnd_(hwnd),
      parent_(create.hwndParent),
      style_(static_cast<DWORD>(create.style)),
      textColor_(GetSysColor(COLOR_WINDOWTEXT)),
      bkColor_(GetSysColor(COLOR_WINDOW)) {
    model_.SetSingleSelection((style_ & LVS_SINGLESEL) != 0);
    UpdateMetrics();
}

ListViewSnapshot ListView::Snapshot() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

// Rebuilds the snapshot from the model. It has to run after a change to texts, items or selection,
// or readers keep seeing the former state.
void ListView::Publish() {
    ListViewSnapshot now;
    // With no columns inserted, the item's main text is still published as column 0.
    const int columns = std::max(model_.columnCount(), 1);
    now.items.reserve(static_cast<std::size_t>(model_.itemCount()));
    for (int i = 0; i < model_.itemCount(); ++i) {
        std::vector<std::u16string> texts;
        for (int c = 0; c < columns; ++c) texts.emplace_back(model_.Text(i, c));
        now.items.push_back(std::move(texts));
    }
    now.selected = model_.NextItem(-1, LVNI_SELECTED);
    // The copying is done before the lock is taken, so a reader waits for no more than the move.
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(now);
}

// Must follow a change of font_, since header and row heights are derived from fontHeight_.
void ListView::UpdateMetrics() { fontHeight_ = FontHeightOf(font_); }

// Nothing is cached: the result reflects the client area, style, font, icons, columns and scroll
// position at the time of the call. Fetch a new one after changing any of these.
ListViewLayout ListView::Layout() const {
    ListViewLayout layout;
    GetClientRect(hwnd_, &layout.client);
    // The header takes the font height plus 6, so a 16-pixel font gives 22. Without a header the
    // layout's default height stands.
    if (IsReport() && !(style_ & LVS_NOCOLUMNHEADER)) layout.headerHeight = fontHeight_ + 6;
    int cx = 0, cy = 0;
    // If the image list no longer exists the call fails and the layout keeps its default icon
    // size.
    if (smallImages_ != nullptr && ImageList_GetIconSize(smallImages_, &cx, &cy)) {
        layout.iconWidth = cx;
        layout.iconHeight = cy;
    }
    layout.rowHeight = ListViewLayout::RowHeightFor(fontHeight_, layout.iconHeight);
    if (IsReport()) {
        for (int c = 0; c < model_.columnCount(); ++c)
            layout.columnWidths.push_back(model_.Column(c)->width);
    } else {
        // Outside report view there is one column as wide as the client area, whatever columns the
        // model holds.
        layout.columnWidths.push_back(layout.client.right - layout.client.left);
    }
    layout.topIndex = model_.topIndex();
    return layout;
}

// Measures with the same font choice as Paint, so that automatic widths match what is drawn.
int ListView::TextWidth(std::u16string_view text) const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    SIZE size;
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return static_cast<int>(size.cx);
}

void ListView::Invalidate() {
    // While redraw is off, requests are dropped; WM_SETREDRAW makes up for them by repainting
    // everything when it is turned on again.
    if (redraw_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListView::InvalidateItem(int item) {
    if (!redraw_) return;
    RECT row = Layout().RowBounds(item);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The row is widened to the client edges, so that the strip beside the columns is repainted
    // too.
    row.left = client.left;
    row.right = client.right;
    InvalidateRect(hwnd_, &row, TRUE);
}

// Completes the header and sends the notice to the parent, returning its answer. The parent's
// handler runs before this returns, so item pointers taken earlier may be invalid and the window
// may be gone. With no live parent the answer is 0, which callers read as no objection.
LRESULT ListView::Notify(UINT code, NMHDR& header) {
    header.hwndFrom = hwnd_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    header.code = code;
    if (parent_ == nullptr || !IsWindow(parent_)) return 0;
    return SendMessageW(parent_, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Carries out planned state changes one by one, asking the parent before each and telling it
// afterwards. Returns false only when the window was destroyed on the way; a refused or outdated
// change is skipped and the rest go on.
bool ListView::ApplyChanges(const std::vector<ItemStateChange>& changes) {
    for (const ItemStateChange& change : changes) {
        const ListViewItem* item = model_.Item(change.item);
        if (item == nullptr || item->state != change.oldState) continue;  // changed meanwhile
        NMLISTVIEW changing = ItemNotice(change.item, item->param);
        changing.uNewState = change.newState;
        changing.uOldState = change.oldState;
        changing.uChanged = LVIF_STATE;
        // Copied before sending, because the parent receives a pointer to the first notice and
        // could write into it.
        NMLISTVIEW changed = changing;
        if (Notify(LVN_ITEMCHANGING, changing.hdr) != 0) continue;  // the parent refused
        if (destroyed_) return false;
        // The handler may have inserted, deleted or altered items, so the item is fetched again
        // and the change dropped unless the state is still the one it was planned from.
        item = model_.Item(change.item);
        if (item == nullptr || item->state != change.oldState) continue;
        model_.Apply(change);
        InvalidateItem(change.item);
        Notify(LVN_ITEMCHANGED, changed.hdr);
        if (destroyed_) return false;
    }
    return true;
}

void ListView::EnsureVisible(int item) {
    const int before = model_.topIndex();
    model_.EnsureVisible(item, CountPerPage());
    if (model_.topIndex() != before) Invalidate();
}

// Used by both mouse and keyboard. Selects this item alone, then makes it the selection mark and
// scrolls to it. If the parent refuses the state change, the mark and the scrolling still follow.
void ListView::SelectByUser(int item) {
    if (!ApplyChanges(model_.PlanSelectOnly(item))) return;
    // The parent may have deleted the item while hearing of the changes.
    if (model_.Item(item) == nullptr) return;
    model_.SetSelectionMark(item);
    EnsureVisible(item);
}

// Builds the item from the fields named in the mask, places it, and tells the parent once it is in
// the model. Returns the index it really got, or -1; sub-items are refused here because they are
// set on an existing row.
LRESULT ListView::InsertItem(const LVITEMW* in) {
    if (in == nullptr || in->iSubItem != 0 || in->iItem < 0) return -1;
    ListViewItem item;
    // The first text always exists, even if empty, since the sorting below reads texts[0].
    item.texts = {in->mask & LVIF_TEXT ? TextFrom(in->pszText) : std::u16string()};
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_PARAM) item.param = in->lParam;
    // Bits outside stateMask are dropped: state 3 with mask 2 stores 2.
    if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask;
    if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
    int index = in->iItem;
    // In a sorted list the requested index gives way to the text order. Ascending, "b" put into
    // "a", "b", "c" passes its equal and stops at "c", so it gets index 2: equal texts keep their
    // order of insertion. The comparison is by character code, so "B" comes before "a". Ascending
    // wins if both styles are set.
    if (style_ & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const bool ascending = (style_ & LVS_SORTASCENDING) != 0;
        index = 0;
        while (index < model_.itemCount()) {
            std::u16string_view other = model_.Text(index, 0);
            if (ascending ? item.texts[0] < other : item.texts[0] > other) break;
            ++index;
        }
    }
    // Saved now, because the item is moved away before the notice needs it.
    const LPARAM param = item.param;
    int at = model_.InsertItem(index, std::move(item));
    if (at < 0) return -1;
    Invalidate();
    NMLISTVIEW notice = ItemNotice(at, param);
    Notify(LVN_INSERTITEM, notice.hdr);
    return at;
}

// Changes to text, image, param and indent are put to the parent as one notice; the state goes
// through ApplyChanges with notices of its own. A refusal by the parent still returns TRUE.
LRESULT ListView::SetItem(const LVITEMW* in) {
    if (in == nullptr) return FALSE;
    ListViewItem* item = model_.Item(in->iItem);
    if (item == nullptr || in->iSubItem < 0) return FALSE;
    const int index = in->iItem;
    if (in->iSubItem > 0) {
        // A sub-item has only a text of its own.
        if ((in->mask & LVIF_TEXT) && !model_.SetText(index, in->iSubItem, TextFrom(in->pszText)))
            return FALSE;
        // Sub-item texts are stored without a notice to the parent.
        InvalidateItem(index);
        return TRUE;
    }
    // Only fields that really differ are collected, so setting the same values again sends no
    // notice and causes no repaint.
    UINT changedFields = 0;
    std::u16string text = in->mask & LVIF_TEXT ? TextFrom(in->pszText) : std::u16string();
    if ((in->mask & LVIF_TEXT) && model_.Text(index, 0) != text) changedFields |= LVIF_TEXT;
    if ((in->mask & LVIF_IMAGE) && item->image != in->iImage) changedFields |= LVIF_IMAGE;
    if ((in->mask & LVIF_PARAM) && item->param != in->lParam) changedFields |= LVIF_PARAM;
    if ((in->mask & LVIF_INDENT) && item->indent != in->iIndent) changedFields |= LVIF_INDENT;
    if (changedFields != 0) {
        NMLISTVIEW changing = ItemNotice(index, item->param);
        changing.uChanged = changedFields;
        NMLISTVIEW changed = changing;
        const bool refused = Notify(LVN_ITEMCHANGING, changing.hdr) != 0;
        if (destroyed_) return FALSE;
        // The pointer from before the notice may no longer be valid, so the item is looked up
        // again.
        item = model_.Item(index);
        if (item == nullptr) return FALSE;
        if (!refused) {
            if (changedFields & LVIF_TEXT) model_.SetText(index, 0, text);
            if (changedFields & LVIF_IMAGE) item->image = in->iImage;
            if (changedFields & LVIF_PARAM) item->param = in->lParam;
            if (changedFields & LVIF_INDENT) item->indent = in->iIndent;
            InvalidateItem(index);
            Notify(LVN_ITEMCHANGED, changed.hdr);
            if (destroyed_) return FALSE;
        }
    }
    // Independent of the fields above: a parent that refused those is still asked about the state.
    if (in->mask & LVIF_STATE) ApplyChanges(model_.PlanState(index, in->state, in->stateMask));
    return TRUE;
}

// Fills in only the fields the caller's mask asks for. Param, state and indent come from the row
// even when a sub-item is named.
LRESULT ListView::GetItem(LVITEMW* out) const {
    if (out == nullptr) return FALSE;
    const ListViewItem* item = model_.Item(out->iItem);
    if (item == nullptr || out->iSubItem < 0) return FALSE;
    if (out->mask & LVIF_TEXT)
        CopyText(model_.Text(out->iItem, out->iSubItem), out->pszText, out->cchTextMax);
    if (out->mask & LVIF_IMAGE) out->iImage = out->iSubItem == 0 ? item->image : 0;
    if (out->mask & LVIF_PARAM) out->lParam = item->param;
    // Just the bits the caller named in stateMask are reported.
    if (out->mask & LVIF_STATE) out->state = item->state & out->stateMask;
    if (out->mask & LVIF_INDENT) out->iIndent = item->indent;
    return TRUE;
}

LRESULT ListView::SetItemText(int item, const LVITEMW* in) {
    if (in == nullptr) return FALSE;
    if (in->iSubItem == 0) {
        // The message carries the item index separately, so a copy of the caller's structure gets
        // the index and a text-only mask. Going through SetItem lets the parent be asked, as for
        // any other change of the main text.
        LVITEMW whole = *in;
        whole.mask = LVIF_TEXT;
        whole.iItem = item;
        return SetItem(&whole);
    }
    if (!model_.SetText(item, in->iSubItem, TextFrom(in->pszText))) return FALSE;
    InvalidateItem(item);
    return TRUE;
}

LRESULT ListView::DeleteItem(int item) {
    const ListViewItem* found = model_.Item(item);
    if (found == nullptr) return FALSE;
    NMLISTVIEW notice = ItemNotice(item, found->param);
    // Sent before the removal, so the parent can still read the item and release what its param
    // refers to.
    Notify(LVN_DELETEITEM, notice.hdr);
    // The handler may have deleted items itself, in which case the model can find nothing at this
    // index.
    if (destroyed_ || !model_.DeleteItem(item)) return FALSE;
    // With fewer rows the old scroll position may lie too far down.
    model_.ClampTop(CountPerPage());
    Invalidate();
    return TRUE;
}

// Tells the parent once for the whole list, with index -1, then of each item unless it declines.
// The items stay in the model until all notices are out, so the parent can still query them.
LRESULT ListView::DeleteAllItems() {
    if (model_.itemCount() == 0) {
        model_.DeleteAllItems();
        return TRUE;
    }
    NMLISTVIEW all = ItemNotice(-1, 0);
    // A parent that answers TRUE needs no word of each item.
    const bool quiet = Notify(LVN_DELETEALLITEMS, all.hdr) != 0;
    if (destroyed_) return FALSE;
    if (!quiet) {
        // Going backwards keeps the remaining indexes right if the parent deletes the item it is
        // told about.
        for (int i = model_.itemCount() - 1; i >= 0; --i) {
            const ListViewItem* item = model_.Item(i);
            if (item == nullptr) continue;
            NMLISTVIEW notice = ItemNotice(i, item->param);
            Notify(LVN_DELETEITEM, notice.hdr);
            if (destroyed_) return FALSE;
        }
    }
    model_.DeleteAllItems();
    Invalidate();
    return TRUE;
}

LRESULT ListView::InsertColumn(int index, const LVCOLUMNW* in) {
    if (in == nullptr) return -1;
    ListViewColumn column;
    if (in->mask & LVCF_FMT) column.format = in->fmt;
    // Negative widths are stored as 0.
    if (in->mask & LVCF_WIDTH) column.width = std::max(in->cx, 0);
    if (in->mask & LVCF_TEXT) column.text = TextFrom(in->pszText);
    int at = model_.InsertColumn(index, std::move(column));
    if (at >= 0) Invalidate();
    return at;
}

// Fields not named in the mask keep their values.
LRESULT ListView::SetColumn(int index, const LVCOLUMNW* in) {
    ListViewColumn* column = model_.Column(index);
    if (in == nullptr || column == nullptr) return FALSE;
    if (in->mask & LVCF_FMT) column->format = in->fmt;
    if (in->mask & LVCF_WIDTH) column->width = std::max(in->cx, 0);
    if (in->mask & LVCF_TEXT) column->text = TextFrom(in->pszText);
    Invalidate();
    return TRUE;
}

LRESULT ListView::GetColumn(int index, LVCOLUMNW* out) const {
    const ListViewColumn* column = model_.Column(index);
    if (out == nullptr || column == nullptr) return FALSE;
    if (out->mask & LVCF_FMT) out->fmt = column->format;
    if (out->mask & LVCF_WIDTH) out->cx = column->width;
    if (out->mask & LVCF_TEXT) CopyText(column->text, out->pszText, out->cchTextMax);
    if (out->mask & LVCF_SUBITEM) out->iSubItem = index;
    // Columns are shown in index order, so order and index are the same number.
    if (out->mask & LVCF_ORDER) out->iOrder = index;
    return TRUE;
}

// Takes a width in pixels or one of the two negative LVSCW_ codes, which measure the texts. Any
// other negative width becomes 0.
LRESULT ListView::SetColumnWidth(int index, int width) {
    ListViewColumn* column = model_.Column(index);
    if (column == nullptr) return FALSE;
    const int padding = 2 * ListViewLayout::kTextPadding;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // The header text counts only for the header variant, with 8 pixels added; otherwise the
        // cells alone decide.
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(column->text) + 8 : 0;
        for (int i = 0; i < model_.itemCount(); ++i)
            widest = std::max(widest, TextWidth(model_.Text(i, index)) + padding);
        // The icon shares the first column with the text, so its width and margin are added there.
        if (index == 0) {
            ListViewLayout layout = Layout();
            widest += layout.iconWidth > 0 ? layout.iconWidth + ListViewLayout::kIconMargin : 0;
        }
        if (width == LVSCW_AUTOSIZE_USEHEADER && index == model_.columnCount() - 1) {
            // The last column fills what the others leave of the client area.
            RECT client;
            GetClientRect(hwnd_, &client);
            int others = 0;
            for (int c = 0; c < index; ++c) others += model_.Column(c)->width;
            // In a client area 400 wide with other columns totalling 250, the last one gets at
            // least 150, or more if its texts need it.
            widest = std::max(widest, static_cast<int>(client.right - client.left) - others);
        }
        column->width = widest;
    } else {
        column->width = std::max(width, 0);
    }
    Invalidate();
    return TRUE;
}

// Returns the list that was in the slot and does not destroy it, so the caller can. An unknown
// kind changes nothing and returns 0.
LRESULT ListView::SetImageList(WPARAM kind, HIMAGELIST list) {
    HIMAGELIST* slot = nullptr;
    switch (kind) {
        case LVSIL_NORMAL:
            slot = &normalImages_;
            break;
        case LVSIL_SMALL:
            slot = &smallImages_;
            break;
        case LVSIL_STATE:
            slot = &stateImages_;
            break;
        default:
            return 0;
    }
    HIMAGELIST old = *slot;
    *slot = list;
    // The small icons influence the row height and with it the number of rows per page.
    model_.ClampTop(CountPerPage());
    Invalidate();
    return reinterpret_cast<LRESULT>(old);
}

LRESULT ListView::GetItemRect(int item, int subItem, RECT* rect) const {
    if (rect == nullptr || model_.Item(item) == nullptr) return FALSE;
    ListViewLayout layout = Layout();
    // The caller passes the wanted part in rect->left, so it has to be read before the rectangle
    // is overwritten.
    const int code = static_cast<int>(rect->left);
    // For a sub-item the whole cell is returned, whatever part was asked for.
    if (subItem > 0) {
        if (subItem >= model_.columnCount()) return FALSE;
        *rect = layout.SubItemRect(item, subItem);
        return TRUE;
    }
    switch (code) {
        case LVIR_BOUNDS:
            *rect = layout.RowBounds(item);
            return TRUE;
        case LVIR_ICON:
            *rect = layout.IconRect(item);
            return TRUE;
        case LVIR_LABEL:
            *rect = layout.LabelRect(item);
            return TRUE;
        case LVIR_SELECTBOUNDS: {
            if (extendedStyle_ & LVS_EX_FULLROWSELECT) {
                *rect = layout.RowBounds(item);
            } else {
                // The selection runs from the left edge of the first cell to the end of the label,
                // so the icon is included.
                RECT label = layout.LabelRect(item);
                *rect = layout.SubItemRect(item, 0);
                rect->right = label.right;
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Uses the same layout as painting, so the answer matches the rows on screen. The result is also
// written into the caller's structure.
LRESULT ListView::HitTest(LVHITTESTINFO* info) const {
    if (info == nullptr) return -1;
    ListViewLayout::Hit hit = Layout().HitTest(info->pt, model_.itemCount());
    info->iItem = hit.item;
    info->iSubItem = hit.subItem;
    info->flags = hit.flags;
    return hit.item;
}

LRESULT ListView::KeyDown(UINT vk) {
    // The parent hears of every key first.
    NMLVKEYDOWN key;
    key.wVKey = static_cast<WORD>(vk);
    Notify(LVN_KEYDOWN, key.hdr);
    if (destroyed_) return 0;

    if (vk == VK_RETURN) {
        const int focus = model_.FocusedItem();
        NMITEMACTIVATE activate;
        activate.iItem = focus;
        // Sent even when no item has the focus; activation below needs an item that still exists.
        Notify(NM_RETURN, activate.hdr);
        if (destroyed_ || focus < 0 || model_.Item(focus) == nullptr) return 0;
        NMITEMACTIVATE item;
        item.iItem = focus;
        // Activation changes no state, so old and new are the same.
        item.uNewState = item.uOldState = model_.State(focus, ~0u);
        item.lParam = model_.Item(focus)->param;
        Notify(LVN_ITEMACTIVATE, item.hdr);
        return 0;
    }
    const int target = model_.NavigationTarget(vk, CountPerPage());
    // A negative target means the key moves nowhere, and the selection stays as it is.
    if (target >= 0) SelectByUser(target);
    return 0;
}

LRESULT ListView::ButtonDown(POINT point) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    // SetFocus sends WM_SETFOCUS at once, and the parent notified from there may destroy the
    // window.
    if (destroyed_) return 0;
    buttonDown_ = true;
    ListViewLayout::Hit hit = Layout().HitTest(point, model_.itemCount());
    // A press on empty space leaves the selection alone.
    if (hit.item >= 0) SelectByUser(hit.item);
    return 0;
}

LRESULT ListView::ButtonUp(POINT point, UINT code) {
    if (code == NM_CLICK) {
        // A release without a press in this list, such as a drag begun elsewhere, is no click. The
        // flag also swallows the release after a double-click, which does not set it, so no second
        // NM_CLICK follows.
        if (!buttonDown_) return 0;
        buttonDown_ = false;
    }
    ListViewLayout::Hit hit = Layout().HitTest(point, model_.itemCount());
    NMITEMACTIVATE click;
    click.iItem = hit.item;
    click.iSubItem = hit.subItem;
    click.ptAction = point;
    // A click on empty space is reported too, but without state or param.
    if (hit.item >= 0) {
        click.uNewState = click.uOldState = model_.State(hit.item, ~0u);
        click.lParam = model_.Item(hit.item)->param;
    }
    // Copied before the first notice goes out, since the parent could write into that one.
    NMITEMACTIVATE activate = click;
    Notify(code, click.hdr);
    // A double-click also activates the item, as the Return key does.
    if (!destroyed_ && code == NM_DBLCLK && hit.item >= 0) Notify(LVN_ITEMACTIVATE, activate.hdr);
    return 0;
}

// Turns the stored colours, which may be CLR_DEFAULT or CLR_NONE, into what the painter needs, and
// draws the whole client area.
void ListView::Paint(HDC dc) {
    ListViewLayout layout = Layout();
    ListViewLook look;
    look.text = textColor_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColor_;
    look.background =
        bkColor_ == CLR_NONE || bkColor_ == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : bkColor_;
    // A text background that equals the list's own is passed as CLR_NONE, as it would make no
    // visible difference.
    look.textBackground =
        textBkColor_ == CLR_DEFAULT || textBkColor_ == look.background ? CLR_NONE : textBkColor_;
    look.highlight = GetSysColor(COLOR_HIGHLIGHT);
    look.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    look.inactiveHighlight = GetSysColor(COLOR_BTNFACE);
    look.font = font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    look.smallImages = smallImages_;
    look.focused = focused_;
    look.showSelectionAlways = (style_ & LVS_SHOWSELALWAYS) != 0;
    look.fullRowSelect = (extendedStyle_ & LVS_EX_FULLROWSELECT) != 0;
    look.header = layout.headerHeight > 0;
    ListViewPainter::Paint(dc, model_, layout, look, layout.client);
}

// Cases that leave the switch with break reach Publish at the end; those that return skip it. A
// message that can change items, texts or selection must therefore break, or publish for itself as
// WM_DESTROY does.
LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case WM_NCCREATE:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
        case WM_CREATE:
            Publish();
            return 0;
        case WM_DESTROY:
            // The list's own image lists go with it, unless they are shared.
            if (!(style_ & LVS_SHAREIMAGELISTS)) {
                if (normalImages_ != nullptr) ImageList_Destroy(normalImages_);
                // One list may sit in several slots, so the comparisons make sure each handle is
                // destroyed once.
                if (smallImages_ != nullptr && smallImages_ != normalImages_)
                    ImageList_Destroy(smallImages_);
                if (stateImages_ != nullptr && stateImages_ != normalImages_ &&
                    stateImages_ != smallImages_)
                    ImageList_Destroy(stateImages_);
            }
            // Cleared so that later messages cannot use the handles just destroyed.
            normalImages_ = smallImages_ = stateImages_ = nullptr;
            // The items go without LVN_DELETEITEM notices here.
            model_.DeleteAllItems();
            Publish();
            return DefWindowProcW(hwnd_, message, wParam, lParam);
        case WM_STYLECHANGED:
            // The style is kept as a copy, so it has to be read again whenever the window's style
            // changes.
            style_ = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
            model_.SetSingleSelection((style_ & LVS_SINGLESEL) != 0);
            Invalidate();
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            UpdateMetrics();
            model_.ClampTop(CountPerPage());
            // The low word of lParam says whether the sender wants a repaint.
            if (LOWORD(lParam) != 0) Invalidate();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETREDRAW:
            redraw_ = wParam != 0;
            if (redraw_) Invalidate();
            return 0;
        case WM_SIZE:
            model_.ClampTop(CountPerPage());
            Invalidate();
            return 0;
        case WM_SETFOCUS: {
            focused_ = true;
            // The focus affects how the selection is drawn, so both focus messages repaint.
            Invalidate();
            NMHDR notice;
            Notify(NM_SETFOCUS, notice);
            return 0;
        }
        case WM_KILLFOCUS: {
            focused_ = false;
            Invalidate();
            NMHDR notice;
            Notify(NM_KILLFOCUS, notice);
            return 0;
        }
        case WM_GETDLGCODE:
            // Inside a dialog this keeps the arrow keys for the list; otherwise they would move
            // between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            result = KeyDown(static_cast<UINT>(wParam));
            break;
        case WM_CHAR:
            // Typed characters are swallowed: there is no search by typing.
            return 0;
        case WM_LBUTTONDOWN:
            result = ButtonDown(PointFrom(lParam));
            break;
        case WM_LBUTTONUP:
            result = ButtonUp(PointFrom(lParam), NM_CLICK);
            break;
        case WM_LBUTTONDBLCLK:
            result = ButtonUp(PointFrom(lParam), NM_DBLCLK);
            break;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            if (dc != nullptr) Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            // Draws into the caller's DC, so there is no BeginPaint or EndPaint.
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;

        case LVM_GETITEMCOUNT:
            return model_.itemCount();
        case LVM_INSERTITEMW:
            result = InsertItem(reinterpret_cast<const LVITEMW*>(lParam));
            break;
        case LVM_SETITEMW:
            result = SetItem(reinterpret_cast<const LVITEMW*>(lParam));
            break;
        case LVM_GETITEMW:
            return GetItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW:
            result = SetItemText(IntFrom(wParam), reinterpret_cast<const LVITEMW*>(lParam));
            break;
        case LVM_GETITEMTEXTW: {
            auto* out = reinterpret_cast<LVITEMW*>(lParam);
            if (out == nullptr) return 0;
            return CopyText(model_.Text(IntFrom(wParam), out->iSubItem), out->pszText,
                            out->cchTextMax);
        }
        case LVM_DELETEITEM:
            result = DeleteItem(IntFrom(wParam));
            break;
        case LVM_DELETEALLITEMS:
            result = DeleteAllItems();
            break;
        case LVM_SETITEMSTATE: {
            const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
            const int item = IntFrom(wParam);
            // Index -1 stands for all items, so it is let through although no such item exists.
            if (in == nullptr || (item != -1 && model_.Item(item) == nullptr)) return FALSE;
            ApplyChanges(model_.PlanState(item, in->state, in->stateMask));
            result = TRUE;
            break;
        }
        case LVM_GETITEMSTATE:
            return model_.State(IntFrom(wParam), static_cast<UINT>(lParam));
        case LVM_GETNEXTITEM:
            return model_.NextItem(IntFrom(wParam), LOWORD(lParam));
        case LVM_GETSELECTEDCOUNT:
            return model_.SelectedCount();
        case LVM_GETSELECTIONMARK:
            return model_.selectionMark();
        case LVM_SETSELECTIONMARK:
            return model_.SetSelectionMark(IntFrom(lParam));
        case LVM_SETITEMCOUNT:
            return TRUE;  // storage grows as items come
        case LVM_INSERTCOLUMNW:
            result = InsertColumn(IntFrom(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
            break;
        case LVM_SETCOLUMNW:
            result = SetColumn(IntFrom(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
            break;
        case LVM_GETCOLUMNW:
            return GetColumn(IntFrom(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_DELETECOLUMN:
            result = model_.DeleteColumn(IntFrom(wParam)) ? TRUE : FALSE;
            if (result) Invalidate();
            break;
        case LVM_GETCOLUMNWIDTH: {
            const ListViewColumn* column = model_.Column(IntFrom(wParam));
            return column != nullptr ? column->width : 0;
        }
        case LVM_SETCOLUMNWIDTH:
            // The width travels in the low word; the cast to SHORT restores the sign that the
            // LVSCW_ codes need.
            result = SetColumnWidth(IntFrom(wParam), static_cast<SHORT>(LOWORD(lParam)));
            break;
        case LVM_SETIMAGELIST:
            return SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
        case LVM_GETIMAGELIST:
            switch (wParam) {
                case LVSIL_NORMAL:
                    return reinterpret_cast<LRESULT>(normalImages_);
                case LVSIL_SMALL:
                    return reinterpret_cast<LRESULT>(smallImages_);
                case LVSIL_STATE:
                    return reinterpret_cast<LRESULT>(stateImages_);
                default:
                    return 0;
            }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            // A mask of 0 means all bits are replaced. Otherwise only masked bits change: old 0x21
            // with mask 0x20 and value 0 leaves 0x01.
            const DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
            const DWORD old = extendedStyle_;
            extendedStyle_ = (extendedStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
            if (extendedStyle_ != old) Invalidate();
            return static_cast<LRESULT>(old);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return static_cast<LRESULT>(extendedStyle_);
        case LVM_SETTEXTCOLOR:
            textColor_ = static_cast<COLORREF>(lParam);
            Invalidate();
            return TRUE;
        case LVM_GETTEXTCOLOR:
            return static_cast<LRESULT>(textColor_);
        case LVM_SETBKCOLOR:
            bkColor_ = static_cast<COLORREF>(lParam);
            Invalidate();
            return TRUE;
        case LVM_GETBKCOLOR:
            return static_cast<LRESULT>(bkColor_);
        case LVM_SETTEXTBKCOLOR:
            textBkColor_ = static_cast<COLORREF>(lParam);
            Invalidate();
            return TRUE;
        case LVM_GETTEXTBKCOLOR:
            return static_cast<LRESULT>(textBkColor_);
        case LVM_ENSUREVISIBLE: {
            const int item = IntFrom(wParam);
            if (model_.Item(item) == nullptr) return FALSE;
            EnsureVisible(item);
            return TRUE;
        }
        case LVM_GETTOPINDEX:
            return model_.topIndex();
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage();
        case LVM_SCROLL: {
            // At least 1, so the division below cannot be by zero.
            const int rowHeight = std::max(Layout().rowHeight, 1);
            // The distance comes in pixels but the list scrolls by whole rows. With 17-pixel rows,
            // 40 gives 2 and -40 gives -2, while less than a row moves nothing. The horizontal
            // part in wParam is ignored.
            const int rows = IntFrom(lParam) / rowHeight;
            const int before = model_.topIndex();
            model_.SetTopIndex(before + rows, CountPerPage());
            if (model_.topIndex() != before) Invalidate();
            return TRUE;
        }
        case LVM_GETITEMRECT:
            return GetItemRect(IntFrom(wParam), 0, reinterpret_cast<RECT*>(lParam));
        case LVM_GETSUBITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr) return FALSE;
            // The sub-item index arrives in rect->top and is read here, before GetItemRect
            // overwrites the rectangle.
            return GetItemRect(IntFrom(wParam), static_cast<int>(rect->top), rect);
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST:
            return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
        case LVM_REDRAWITEMS:
        case LVM_UPDATE:
            // The rows named by the message are not looked at; everything is repainted.
            Invalidate();
            return TRUE;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    // A handler's notice may have destroyed the window; the empty snapshot published by WM_DESTROY
    // then stands.
    if (!destroyed_) Publish();
    return result;
}

}  // namespace platform
