/*
 * Turns a menu resource into a tree of MenuEntry values by walking the item arrays recursively,
 * copying each text on the way.
 */
#include "platform/shell/menu_model.h"

namespace platform {

namespace {

// The top level is depth 0, so nine levels are read; a pop-up on the last keeps its row but has no
// entries.
constexpr int kMaxDepth = 8;

MenuEntries EntriesOf(const MENUITEMTEMPLATE* items, WORD count, int depth) {
    MenuEntries entries;
    if (items == nullptr || depth > kMaxDepth) return entries;
    entries.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        const MENUITEMTEMPLATE& item = items[i];
        MenuEntry entry;
        entry.id = item.wID;
        if (item.text != nullptr) entry.text = item.text;
        entry.separator = (item.fFlags & MTF_SEPARATOR) != 0 || item.text == nullptr;
        entry.grayed = (item.fFlags & MTF_GRAYED) != 0;
        entry.checked = (item.fFlags & MTF_CHECKED) != 0;
        entry.popup = (item.fFlags & MTF_POPUP) != 0;
        if (entry.popup) {
            // An item without text counts as a separator, but a pop-up without text must stay a
            // pop-up.
            entry.separator = false;
            entry.entries = EntriesOf(item.items, item.cItems, depth + 1);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

MenuEntries MenuEntriesFrom(const MENUTEMPLATE& menu) {
    return EntriesOf(menu.items, menu.cItems, 0);
}

}  // namespace platform
