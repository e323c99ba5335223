#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/menu_model.h"
#include "wintypes.h"

namespace platform {

// One soft key of a bar: the command it sends, or the pop-up it opens.
struct SoftKey {
    UINT command = 0;
    std::u16string text;
    bool enabled = true;
    bool dropDown = false;  // opens `popup` instead of sending `command`
    MenuEntries popup;
    // When set, the pop-up is read afresh each time it opens, in place of `popup`.
    std::function<MenuEntries()> readPopup;
};

// A soft-key bar as its resources describe it: the RCDATA bar (menu id, key count, seven
// words a key) and the menu resource whose pop-ups its keys open. The phone has two soft
// keys; a bar with more keeps the first two.
struct SoftKeyBarTemplate {
    UINT menuId = 0;
    std::vector<SoftKey> keys;  // the left key first

    // Reads bar `barId` of `module`; a key's text is its string-table entry, else the text
    // of the menu entry with its command. nullopt with the error (GetLastError's value)
    // when the bar is missing or malformed, or a drop-down key names a pop-up the menu
    // does not have.
    static std::optional<SoftKeyBarTemplate> Load(HINSTANCE module, UINT barId, DWORD& error);
};

}  // namespace platform
