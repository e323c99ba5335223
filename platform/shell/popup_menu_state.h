#pragma once

#include <optional>

#include "platform/shell/menu_model.h"
#include "wintypes.h"

namespace platform {

// The keys of an open pop-up menu. Up and down move the highlight over the rows that can
// be chosen, wrapping at the ends; the action key chooses the highlighted row; the digit
// keys 1-9 choose the row of that number (rows are numbered in order, separators not
// counted); Back closes the menu.
class PopupMenuState {
public:
    enum class Outcome {
        Ignored,  // not a key of the menu
        Moved,    // handled, the menu stays open (it may need repainting)
        Chosen,   // `chosen()` names the command; the menu closes
        Closed,   // closed without a choice
    };

    explicit PopupMenuState(MenuEntries entries);

    const MenuEntries& entries() const { return entries_; }
    // Index into entries() of the highlighted row, -1 when no row can be chosen.
    int selected() const { return selected_; }
    UINT chosen() const { return chosen_; }
    // The number shown before entry `index` (1-based), 0 for a separator.
    int NumberOf(int index) const;

    Outcome Key(UINT vk);
    Outcome Choose();  // as the action key

private:
    int Step(int from, int direction) const;

    MenuEntries entries_;
    int selected_ = -1;
    UINT chosen_ = 0;
};

}  // namespace platform
