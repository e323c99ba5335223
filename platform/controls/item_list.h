#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

// The entries of a list box or a combo box: texts with their item data, and the
// selected one. Indexes are those of LB_ and CB_ messages; -1 means none.
class ItemList {
public:
    struct Item {
        std::u16string text;
        LPARAM data = 0;
    };

    // The index the entry got, or -1 when `at` is beyond the end. `sorted` keeps the
    // entries in the order of their texts (LBS_SORT, CBS_SORT).
    int Add(std::u16string text, bool sorted);
    int Insert(int at, std::u16string text);
    // The number of entries left, or -1 when there is no entry `at`.
    int Remove(int at);
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    bool Has(int at) const { return at >= 0 && at < Count(); }
    const Item* At(int at) const;
    Item* At(int at);

    // The first entry after `after` (-1: from the start) whose text begins with `prefix`
    // (or, `exact`, is `prefix`), without regard to case, searching on from the start when
    // the end is reached; -1 when none.
    int Find(int after, const std::u16string& prefix, bool exact) const;

    int selected() const { return selected_; }
    // Selects `at`, or nothing for an index out of range; true when the selection changed.
    bool Select(int at);

private:
    std::vector<Item> items_;
    int selected_ = -1;
};

}  // namespace platform
