#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace platform {

struct ListViewColumn {
    int format = 0;  // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
    int width = 0;
    std::u16string text;
};

struct ListViewItem {
    std::vector<std::u16string> texts;  // [0] the item's own text, then its sub-items
    int image = 0;
    UINT state = 0;  // LVIS_*
    LPARAM param = 0;
    int indent = 0;
};

// One item's state going from `oldState` to `newState`: what LVN_ITEMCHANGING and
// LVN_ITEMCHANGED report, planned before it is applied so that the parent can refuse it.
struct ItemStateChange {
    int item = -1;
    UINT oldState = 0;
    UINT newState = 0;
    bool operator==(const ItemStateChange&) const = default;
};

// What a list view holds, without a window: columns, items with their sub-item texts,
// selection, focus, the selection mark and the first row shown. At most one item has the
// focus; with single selection at most one is selected.
class ListViewModel {
public:
    // Sub-items beyond this are refused, so that a wild index allocates nothing.
    static constexpr int kMaxSubItems = 256;

    bool singleSelection() const { return singleSelection_; }
    void SetSingleSelection(bool single) { singleSelection_ = single; }

    // Columns
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Inserts at `index` (past the end appends); returns the column's index, -1 if refused.
    int InsertColumn(int index, ListViewColumn column);
    // Column k > 0 takes its sub-item texts with it and later sub-items move down one.
    // The items keep their own texts when column 0 goes.
    bool DeleteColumn(int index);
    ListViewColumn* Column(int index);
    const ListViewColumn* Column(int index) const;

    // Items
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Inserts at `index` (past the end appends) and returns where it went, -1 if refused.
    // A focused or (with single selection) selected new item takes that from the others.
    int InsertItem(int index, ListViewItem item);
    bool DeleteItem(int index);
    void DeleteAllItems();
    ListViewItem* Item(int index);
    const ListViewItem* Item(int index) const;
    // Empty for sub-items never set.
    std::u16string_view Text(int item, int subItem) const;
    bool SetText(int item, int subItem, std::u16string text);

    // State
    UINT State(int item, UINT mask) const;
    // What setting `state` under `mask` on `item` (-1: on every item) changes, the items
    // that lose focus or selection to it first. Focus cannot be given to every item, nor
    // selection with single selection.
    std::vector<ItemStateChange> PlanState(int item, UINT state, UINT mask) const;
    // Focus and selection for `item` alone: what a key or a click does.
    std::vector<ItemStateChange> PlanSelectOnly(int item) const;
    // Applies a planned change; selecting an item sets the selection mark if there is none.
    void Apply(const ItemStateChange& change);

    int FocusedItem() const;
    int SelectedCount() const;
    // LVM_GETNEXTITEM in report view: the first item after `start` (-1: from the top)
    // with every state in `flags`, searching upwards with LVNI_ABOVE; -1 for none.
    int NextItem(int start, UINT flags) const;

    int selectionMark() const { return selectionMark_; }
    int SetSelectionMark(int item);  // returns the previous mark

    // The item a navigation key moves the focus to (up, down, home, end, page up, page
    // down), -1 for other keys or an empty list. The list does not wrap.
    int NavigationTarget(UINT vk, int countPerPage) const;

    // Scrolling: the first row shown.
    int topIndex() const { return topIndex_; }
    void SetTopIndex(int index, int countPerPage);
    // Scrolls as little as needed to show `item` whole; false for no such item.
    bool EnsureVisible(int item, int countPerPage);
    // Keeps the top row in range after the items or the page changed.
    void ClampTop(int countPerPage) { SetTopIndex(topIndex_, countPerPage); }

private:
    // Where index `shifted` goes when an item is inserted (+1) or deleted (-1) at `at`.
    int Shift(int shifted, int at, int direction) const;

    bool singleSelection_ = false;
    std::vector<ListViewColumn> columns_;
    std::vector<ListViewItem> items_;
    int selectionMark_ = -1;
    int topIndex_ = 0;
};

}  // namespace platform
