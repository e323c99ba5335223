#pragma once

#include <string>
#include <vector>

#include "menutemplate.h"
#include "wintypes.h"

namespace platform {

// A menu as the shell shows it: entries in order, each a command, a separator or a
// pop-up of its own. Built from a menu resource; the texts are copies.
struct MenuEntry {
    UINT id = 0;
    std::u16string text;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuEntry> entries;  // a pop-up's own entries
    bool popup = false;

    // A row the user can choose: not a separator, not grayed, not a pop-up.
    bool Choosable() const { return !separator && !grayed && !popup; }
};

using MenuEntries = std::vector<MenuEntry>;

// The entries of a MENUTEMPLATE, pop-ups with theirs; nesting deeper than a few levels is
// cut off, so a template that refers to itself cannot loop.
MenuEntries MenuEntriesFrom(const MENUTEMPLATE& menu);

}  // namespace platform
