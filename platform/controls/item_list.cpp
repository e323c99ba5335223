/*
 * Keeps the entries in a vector beside one selected index, and moves that index as entries come
 * and go, so that it stays on the same entry. A sorted add looks for its place first and then goes
 * through the plain insert. Indexes out of range are refused with -1 or null, and texts are
 * compared without regard to case for A to Z alone.
 */
#include "platform/controls/item_list.h"

#include <algorithm>

namespace platform {

namespace {

char16_t Folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Reads `count` characters of both texts, so the sizes must be checked first, as Find does.
bool SameText(const std::u16string& a, const std::u16string& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}

int Compare(const std::u16string& a, const std::u16string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first: "car" before "cart".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int ItemList::Add(std::u16string text, bool sorted) {
    if (!sorted) return Insert(Count(), std::move(text));
    // Stepping past equal texts puts a duplicate after the ones already there: adding "B" to a, b,
    // c gives index 2.
    int at = 0;
    while (at < Count() && Compare(items_[static_cast<std::size_t>(at)].text, text) <= 0) ++at;
    return Insert(at, std::move(text));
}

int ItemList::Insert(int at, std::u16string text) {
    if (at == -1) at = Count();
    if (at < 0 || at > Count()) return -1;
    items_.insert(items_.begin() + at, Item{std::move(text), 0});
    // An entry put at or before the selected one pushes it down: with 2 selected, inserting at 2
    // makes it 3. No selection (-1) is below every valid `at` and stays.
    if (selected_ >= at) ++selected_;
    return at;
}

int ItemList::Remove(int at) {
    if (!Has(at)) return -1;
    items_.erase(items_.begin() + at);
    if (selected_ == at)
        selected_ = -1;
    else if (selected_ > at)
        --selected_;
    return Count();
}

void ItemList::Clear() {
    items_.clear();
    selected_ = -1;
}

const ItemList::Item* ItemList::At(int at) const {
    return Has(at) ? &items_[static_cast<std::size_t>(at)] : nullptr;
}

ItemList::Item* ItemList::At(int at) {
    return Has(at) ? &items_[static_cast<std::size_t>(at)] : nullptr;
}

int ItemList::Find(int after, const std::u16string& prefix, bool exact) const {
    const int n = Count();
    if (n == 0) return -1;
    // The modulo below wraps the search, so the entry `after` is tried last: of 3 entries with
    // `after` 1, the order is 2, 0, 1.
    const int start = after >= -1 && after < n ? after + 1 : 0;
    for (int step = 0; step < n; ++step) {
        const int i = (start + step) % n;
        const std::u16string& text = items_[static_cast<std::size_t>(i)].text;
        const bool match =
            exact ? text.size() == prefix.size() && SameText(text, prefix, text.size())
                  : text.size() >= prefix.size() && SameText(text, prefix, prefix.size());
        if (match) return i;
    }
    return -1;
}

bool ItemList::Select(int at) {
    const int next = Has(at) ? at : -1;
    if (next == selected_) return false;
    selected_ = next;
    return true;
}

}  // namespace platform
