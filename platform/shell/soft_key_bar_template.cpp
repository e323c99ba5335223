/*
 * Turns a bar's RCDATA resource into keys ready to show. Load first checks the size the header
 * claims against the size the resource has, then reads the menu the header names, and only then
 * builds the keys, because both pop-ups and fallback labels are looked up in that menu. No state
 * is kept between calls, and a failure at any step gives nullopt with `error` set, never a partial
 * bar.
 */
#include "platform/shell/soft_key_bar_template.h"

#include <algorithm>
#include <cstring>

#include "winbase.h"
#include "winres.h"

namespace platform {

namespace {

constexpr std::size_t kPhoneKeys = 2;
// The style bit that makes a key open its pop-up (24 is it with the plain key's 16).
constexpr WORD kDropDownBit = MENUBAR_STYLE_DROPDOWN & ~MENUBAR_STYLE_PLAIN;

// When the resource cannot be found or loaded the result is null and `size` keeps its old value;
// pass null when the size is not needed.
const void* LockedResource(HINSTANCE module, UINT id, LPCWSTR type, DWORD* size) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module, found);
    return LockResource(loaded);
}

// With a buffer length of zero LoadStringW stores a pointer to the text in the resource instead of
// copying it, hence the cast. That text need not end in a null, so the returned length bounds the
// copy.
std::u16string StringOf(HINSTANCE module, UINT id) {
    if (id == 0) return {};
    const WCHAR* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    return std::u16string(text, static_cast<std::size_t>(length));
}

// Searches depth first, so the first match in menu order wins. A pop-up or separator never
// matches, even when its id equals the command.
const MenuEntry* FindCommand(const MenuEntries& entries, UINT command) {
    for (const MenuEntry& entry : entries) {
        if (!entry.popup && !entry.separator && entry.id == command) return &entry;
        if (entry.popup) {
            if (const MenuEntry* inner = FindCommand(entry.entries, command)) return inner;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<SoftKeyBarTemplate> SoftKeyBarTemplate::Load(HINSTANCE module, UINT barId,
                                                           DWORD& error) {
    DWORD size = 0;
    const void* bar = LockedResource(module, barId, RT_RCDATA, &size);
    if (bar == nullptr) {
        error = static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    if (size < sizeof(MENUBARTEMPLATE)) {
        error = static_cast<DWORD>(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    MENUBARTEMPLATE head;
    std::memcpy(&head, bar, sizeof head);
    // Room is required for every button the header counts, even those past the second: a bar that
    // claims five and holds two is refused.
    const std::size_t needed =
        sizeof(MENUBARTEMPLATE) + std::size_t{head.cButtons} * sizeof(MENUBARBUTTON);
    if (needed > size) {
        error = static_cast<DWORD>(ERROR_INVALID_DATA);
        return std::nullopt;
    }

    SoftKeyBarTemplate result;
    result.menuId = head.idMenu;
    MenuEntries menu;
    bool menuFound = false;
    // A menu that is not found is no error yet. It fails the bar only if a drop-down key needs it;
    // a plain key merely loses its fallback label.
    if (head.idMenu != 0) {
        if (const void* data = LockedResource(module, head.idMenu, RT_MENU, nullptr)) {
            menu = MenuEntriesFrom(*static_cast<const MENUTEMPLATE*>(data));
            menuFound = true;
        }
    }

    const UINT count = std::min<UINT>(head.cButtons, kPhoneKeys);
    for (UINT i = 0; i < count; ++i) {
        MENUBARBUTTON button;
        GetMenuBarButton(bar, size, i, &button);
        SoftKey key;
        key.command = button.idCommand;
        key.enabled = (button.fsState & MENUBAR_STATE_ENABLED) != 0;
        key.dropDown = (button.fsStyle & kDropDownBit) != 0;
        key.text = StringOf(module, button.idsString);
        if (key.dropDown) {
            // `iSubMenu` counts the menu's top-level entries from 0, so with three entries an
            // index of 3 is refused, as is one that leads to a plain command.
            if (!menuFound || button.iSubMenu >= menu.size() || !menu[button.iSubMenu].popup) {
                error = static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND);
                return std::nullopt;
            }
            const MenuEntry& popup = menu[button.iSubMenu];
            key.popup = popup.entries;
            if (key.text.empty()) key.text = popup.text;
        } else if (key.text.empty()) {
            if (const MenuEntry* entry = FindCommand(menu, key.command)) key.text = entry->text;
        }
        result.keys.push_back(std::move(key));
    }
    error = 0;
    return result;
}

}  // namespace platform
