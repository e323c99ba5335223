/*
 * Tracks the highlighted row and the chosen command of an open menu, without drawing anything. The
 * constructor highlights the first row that can be chosen; Key then moves the highlight or ends in
 * Choose, which records the command's id. The returned Outcome tells the caller whether the menu
 * stays open.
 */
#include "platform/shell/popup_menu_state.h"

#include "winuser.h"

namespace platform {

PopupMenuState::PopupMenuState(MenuEntries entries) : entries_(std::move(entries)) {
    // Starting from -1 makes index 0 the first candidate.
    selected_ = Step(-1, +1);
}

int PopupMenuState::Step(int from, int direction) const {
    const int count = static_cast<int>(entries_.size());
    for (int n = 1; n <= count; ++n) {
        // Adding count again keeps the index from going negative: up from 0 among 4 entries, -1 %
        // 4 is -1, which becomes 3. The last round reaches `from` itself, so a sole choosable row
        // stays highlighted.
        const int index = ((from + direction * n) % count + count) % count;
        if (entries_[static_cast<std::size_t>(index)].Choosable()) return index;
    }
    return -1;
}

int PopupMenuState::NumberOf(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return 0;
    if (entries_[static_cast<std::size_t>(index)].separator) return 0;
    int number = 0;
    for (int i = 0; i <= index; ++i) {
        if (!entries_[static_cast<std::size_t>(i)].separator) ++number;
    }
    return number;
}

PopupMenuState::Outcome PopupMenuState::Choose() {
    // With no row to choose the key is used up and the menu stays open.
    if (selected_ < 0) return Outcome::Moved;
    chosen_ = entries_[static_cast<std::size_t>(selected_)].id;
    return Outcome::Chosen;
}

PopupMenuState::Outcome PopupMenuState::Key(UINT vk) {
    switch (vk) {
        case VK_UP:
            if (selected_ >= 0) selected_ = Step(selected_, -1);
            return Outcome::Moved;
        case VK_DOWN:
            if (selected_ >= 0) selected_ = Step(selected_, +1);
            return Outcome::Moved;
        case VK_RETURN:
            return Choose();
        case VK_TBACK:
            return Outcome::Closed;
        default:
            break;
    }
    if (vk >= VK_T1 && vk <= VK_T9) {
        const int wanted = static_cast<int>(vk - VK_T0);
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
            // A separator numbers 0 and `wanted` is at least 1, so separators never match.
            if (NumberOf(i) != wanted) continue;
            // A grayed row keeps its number but cannot be chosen.
            if (!entries_[static_cast<std::size_t>(i)].Choosable()) return Outcome::Moved;
            selected_ = i;
            return Choose();
        }
        return Outcome::Moved;
    }
    // Left and right do nothing in a menu without cascades, but they are the menu's.
    if (vk == VK_LEFT || vk == VK_RIGHT) return Outcome::Moved;
    return Outcome::Ignored;
}

}  // namespace platform
