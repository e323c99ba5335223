/*
 * Keeps the list's data and works out what a change of state, a key or a scroll does to it. State
 * changes take two steps: PlanState and PlanSelectOnly only compute a list of changes, and Apply
 * writes them one at a time. Inserting and deleting items also moves the selection mark along. The
 * page size is not stored, so callers pass it in, and after a deletion ClampTop must be called to
 * bring the top row back in range.
 */
#include "platform/controls/list_view_model.h"

#include <algorithm>
#include <cstddef>

#include "commctrl.h"

namespace platform {

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

}  // namespace

int ListViewModel::InsertColumn(int index, ListViewColumn column) {
    if (index < 0 || columnCount() >= kMaxSubItems) return -1;
    index = std::min(index, columnCount());
    columns_.insert(columns_.begin() + index, std::move(column));
    return index;
}

bool ListViewModel::DeleteColumn(int index) {
    if (index < 0 || index >= columnCount()) return false;
    columns_.erase(columns_.begin() + index);
    if (index > 0) {
        // Texts grow on demand in SetText, so an item may have none for this column and then
        // nothing is erased.
        for (ListViewItem& item : items_)
            if (At(index) < item.texts.size()) item.texts.erase(item.texts.begin() + index);
    }
    return true;
}

ListViewColumn* ListViewModel::Column(int index) {
    return index >= 0 && index < columnCount() ? &columns_[At(index)] : nullptr;
}

const ListViewColumn* ListViewModel::Column(int index) const {
    return index >= 0 && index < columnCount() ? &columns_[At(index)] : nullptr;
}

// Deletion must call this after the erase, because itemCount() has to be the new count. A mark of
// 4 becomes 5 on an insertion at 2 or 4, and 3 on a deletion at 2. Deleting item 4 of five gives
// min(4, 3) = 3, and deleting the only item gives -1.
int ListViewModel::Shift(int shifted, int at, int direction) const {
    if (shifted < 0 || shifted < at) return shifted;
    if (shifted > at || direction > 0) return shifted + direction;
    // The deleted item itself: its successor takes its place, or the new last item.
    return std::min(shifted, itemCount() - 1);
}

int ListViewModel::InsertItem(int index, ListViewItem item) {
    if (index < 0) return -1;
    index = std::min(index, itemCount());
    // Gives each inserted item a texts[0], even an empty one.
    if (item.texts.empty()) item.texts.emplace_back();
    const UINT state = item.state & (LVIS_FOCUSED | LVIS_SELECTED);
    // The two bits are taken off first so that PlanState sees them as newly gained. Left in place
    // they would plan no change, and the previous holder would keep its focus or selection.
    item.state &= ~(LVIS_FOCUSED | LVIS_SELECTED);
    selectionMark_ = Shift(selectionMark_, index, +1);
    items_.insert(items_.begin() + index, std::move(item));
    // The new item's focus and selection follow the same rules as any other change.
    for (const ItemStateChange& change : PlanState(index, state, LVIS_FOCUSED | LVIS_SELECTED))
        Apply(change);
    return index;
}

bool ListViewModel::DeleteItem(int index) {
    if (index < 0 || index >= itemCount()) return false;
    // Read before the erase, which destroys the item.
    const bool hadFocus = (items_[At(index)].state & LVIS_FOCUSED) != 0;
    items_.erase(items_.begin() + index);
    selectionMark_ = Shift(selectionMark_, index, -1);
    // Focus passes to the item now at this index, or to the new last one. Selection is not passed
    // on.
    if (hadFocus && !items_.empty())
        items_[At(std::min(index, itemCount() - 1))].state |= LVIS_FOCUSED;
    return true;
}

void ListViewModel::DeleteAllItems() {
    items_.clear();
    selectionMark_ = -1;
    topIndex_ = 0;
}

ListViewItem* ListViewModel::Item(int index) {
    return index >= 0 && index < itemCount() ? &items_[At(index)] : nullptr;
}

const ListViewItem* ListViewModel::Item(int index) const {
    return index >= 0 && index < itemCount() ? &items_[At(index)] : nullptr;
}

std::u16string_view ListViewModel::Text(int item, int subItem) const {
    const ListViewItem* found = Item(item);
    if (found == nullptr || subItem < 0 || At(subItem) >= found->texts.size()) return {};
    return found->texts[At(subItem)];
}

bool ListViewModel::SetText(int item, int subItem, std::u16string text) {
    ListViewItem* found = Item(item);
    if (found == nullptr || subItem < 0 || subItem >= kMaxSubItems) return false;
    // Skipped sub-items become empty strings: setting sub-item 3 on an item with one text makes
    // four, with 1 and 2 empty.
    if (found->texts.size() <= At(subItem)) found->texts.resize(At(subItem) + 1);
    found->texts[At(subItem)] = std::move(text);
    return true;
}

UINT ListViewModel::State(int item, UINT mask) const {
    const ListViewItem* found = Item(item);
    return found == nullptr ? 0 : found->state & mask;
}

std::vector<ItemStateChange> ListViewModel::PlanState(int item, UINT state, UINT mask) const {
    std::vector<ItemStateChange> changes;
    if (item == -1) {
        // Every item at once: focus is one item's, and so is a single selection.
        UINT refused = LVIS_FOCUSED | (singleSelection_ ? LVIS_SELECTED : 0u);
        state &= ~(refused & state & mask);
        for (int i = 0; i < itemCount(); ++i) {
            UINT old = items_[At(i)].state;
            UINT now = (old & ~mask) | (state & mask);
            if (now != old) changes.push_back({i, old, now});
        }
        return changes;
    }
    const ListViewItem* target = Item(item);
    if (target == nullptr) return changes;
    const UINT old = target->state;
    const UINT now = (old & ~mask) | (state & mask);
    // Only bits the item did not have yet are taken from others, so setting focus again on the
    // focused item plans nothing.
    const UINT gained = now & ~old;
    UINT takeAway = gained & LVIS_FOCUSED;
    if (singleSelection_) takeAway |= gained & LVIS_SELECTED;
    if (takeAway != 0) {
        // With single selection, item 2 selected and item 5 being selected, the plan is 2 losing
        // the bit, then 5 gaining it. In that order no moment has two selected items.
        for (int i = 0; i < itemCount(); ++i) {
            if (i == item || (items_[At(i)].state & takeAway) == 0) continue;
            changes.push_back({i, items_[At(i)].state, items_[At(i)].state & ~takeAway});
        }
    }
    if (now != old) changes.push_back({item, old, now});
    return changes;
}

// Unlike PlanState this deselects the others even when multiple selection is allowed. State bits
// other than focus and selection stay as they are.
std::vector<ItemStateChange> ListViewModel::PlanSelectOnly(int item) const {
    std::vector<ItemStateChange> changes;
    if (Item(item) == nullptr) return changes;
    const UINT both = LVIS_FOCUSED | LVIS_SELECTED;
    for (int i = 0; i < itemCount(); ++i) {
        const UINT old = items_[At(i)].state;
        const UINT now = i == item ? (old | both) : (old & ~both);
        if (now != old && i != item) changes.push_back({i, old, now});
    }
    const UINT old = items_[At(item)].state;
    if ((old & both) != both) changes.push_back({item, old, old | both});
    return changes;
}

void ListViewModel::Apply(const ItemStateChange& change) {
    ListViewItem* found = Item(change.item);
    if (found == nullptr) return;
    // The state is replaced whole, not merged, so a bit changed between planning and applying is
    // lost.
    found->state = change.newState;
    const bool selected = (change.newState & ~change.oldState & LVIS_SELECTED) != 0;
    // An existing mark stays, so selecting further items does not move it.
    if (selected && selectionMark_ == -1) selectionMark_ = change.item;
}

int ListViewModel::FocusedItem() const {
    for (int i = 0; i < itemCount(); ++i)
        if (items_[At(i)].state & LVIS_FOCUSED) return i;
    return -1;
}

int ListViewModel::SelectedCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const ListViewItem& i) {
        return (i.state & LVIS_SELECTED) != 0;
    }));
}

int ListViewModel::NextItem(int start, UINT flags) const {
    if (flags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1;  // one column of rows
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // With no state asked for, wanted is 0 and any item matches, which makes this a plain step to
    // the next or previous one.
    auto matches = [&](int i) { return (items_[At(i)].state & wanted) == wanted; };
    if (start < -1) start = -1;
    if (flags & LVNI_ABOVE) {
        // The start item itself is left out. A start past the end begins at the last item: start
        // 10 among 4 items gives min(10, 4) - 1 = 3.
        for (int i = std::min(start, itemCount()) - 1; i >= 0; --i)
            if (matches(i)) return i;
        return -1;
    }
    for (int i = start + 1; i < itemCount(); ++i)
        if (matches(i)) return i;
    return -1;
}

int ListViewModel::SetSelectionMark(int item) {
    int old = selectionMark_;
    selectionMark_ = item >= 0 && item < itemCount() ? item : -1;
    return old;
}

int ListViewModel::NavigationTarget(UINT vk, int countPerPage) const {
    if (items_.empty()) return -1;
    const int last = itemCount() - 1;
    const int page = std::max(countPerPage, 1);
    const int focus = FocusedItem();
    switch (vk) {
        case VK_HOME:
            return 0;
        case VK_END:
            return last;
        case VK_UP:
            return focus < 0 ? 0 : std::max(focus - 1, 0);
        case VK_DOWN:
            return focus < 0 ? 0 : std::min(focus + 1, last);
        case VK_PRIOR: {
            if (focus < 0) return 0;
            // To the top row shown, then a page further up.
            if (focus != topIndex_) return std::clamp(topIndex_, 0, last);
            return std::max(focus - (page - 1), 0);
        }
        case VK_NEXT: {
            if (focus < 0) return 0;
            // The last row that fits whole, or the last item if that comes sooner. With top row 5
            // and a page of 4 this is 8, and the next press goes to 11.
            const int bottom = std::min(topIndex_ + page - 1, last);
            if (focus != bottom) return bottom;
            return std::min(focus + (page - 1), last);
        }
        default:
            return -1;
    }
}

void ListViewModel::SetTopIndex(int index, int countPerPage) {
    // The last page stays full: 20 items with a page of 8 allow a top row of at most 12. A list
    // shorter than a page stays at 0.
    const int highest = std::max(itemCount() - std::max(countPerPage, 1), 0);
    topIndex_ = std::clamp(index, 0, highest);
}

bool ListViewModel::EnsureVisible(int item, int countPerPage) {
    if (Item(item) == nullptr) return false;
    const int page = std::max(countPerPage, 1);
    if (item < topIndex_)
        SetTopIndex(item, page);
    else if (item >= topIndex_ + page)
        SetTopIndex(item - page + 1, page);
    return true;
}

}  // namespace platform
