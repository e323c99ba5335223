/*
 * Keeps a list of live registrations and a list of standing ones, from which keys can be given
 * back. Register keeps each key with its modifiers, MOD_KEYUP left out, unique in the live list,
 * and Match searches that list when a key arrives. RemoveWindow and RemoveThread share
 * RemoveAndReinstate, which clears the owner from both lists and then revives standing entries
 * whose key became free. Unregister and UnregisterKey revive nothing.
 */
#include "platform/user/hotkey_table.h"

#include <algorithm>
#include <iterator>

namespace platform {

DWORD HotkeyTable::Register(const Hotkey& hotkey) {
    // Key codes run from 1 to 0xFE, and a modifier bit outside the listed ones is refused.
    if (hotkey.vk == 0 || hotkey.vk > 0xFE ||
        (hotkey.modifiers & ~(MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN | MOD_KEYUP)) != 0)
        return ERROR_INVALID_PARAMETER;
    // This check comes before the old entry is removed, so a refused key leaves the earlier
    // registration intact. The same owner and id may repeat its key, for instance to add
    // MOD_KEYUP.
    for (const Hotkey& h : hotkeys_) {
        if (h.vk == hotkey.vk && KeyModifiers(h.modifiers) == KeyModifiers(hotkey.modifiers) &&
            !(h.hwnd == hotkey.hwnd && h.id == hotkey.id && h.thread == hotkey.thread))
            return ERROR_HOTKEY_ALREADY_REGISTERED;
    }
    // The same window and id again replaces the earlier key.
    Unregister(hotkey.hwnd, hotkey.id, hotkey.thread);
    hotkeys_.push_back(hotkey);
    return 0;
}

bool HotkeyTable::Unregister(HWND hwnd, int id, DWORD thread) {
    const auto before = hotkeys_.size();
    // For a window the thread is ignored; with a null window the thread is what tells equal ids
    // apart.
    std::erase_if(hotkeys_, [&](const Hotkey& h) {
        return h.hwnd == hwnd && h.id == id && (hwnd != nullptr || h.thread == thread);
    });
    return hotkeys_.size() != before;
}

std::optional<HotkeyTable::Hotkey> HotkeyTable::Find(HWND hwnd, int id, DWORD thread) const {
    for (const Hotkey& h : hotkeys_) {
        if (h.hwnd == hwnd && h.id == id && (hwnd != nullptr || h.thread == thread)) return h;
    }
    return std::nullopt;
}

std::optional<HotkeyTable::Hotkey> HotkeyTable::UnregisterKey(UINT modifiers, UINT vk) {
    // A key with its modifiers belongs to one registration at most.
    const auto held = std::find_if(hotkeys_.begin(), hotkeys_.end(), [&](const Hotkey& h) {
        return h.vk == vk && KeyModifiers(h.modifiers) == KeyModifiers(modifiers);
    });
    if (held == hotkeys_.end()) return std::nullopt;
    // Copied first, because erasing invalidates the iterator.
    const Hotkey removed = *held;
    hotkeys_.erase(held);
    return removed;
}

void HotkeyTable::KeepAsStanding(HWND hwnd) {
    // The earlier snapshot of this window is replaced, not added to.
    std::erase_if(standing_, [&](const Hotkey& h) { return h.hwnd == hwnd; });
    for (const Hotkey& h : hotkeys_)
        if (h.hwnd == hwnd) standing_.push_back(h);
}

template <typename Pred>
std::vector<HotkeyTable::Hotkey> HotkeyTable::RemoveAndReinstate(Pred gone) {
    std::vector<Hotkey> removed;
    // The leaving entries are copied before they are erased, since their keys decide what comes
    // back. Say A has a standing key, UnregisterKey frees it and B registers it: RemoveWindow(B)
    // puts A's entry back.
    std::copy_if(hotkeys_.begin(), hotkeys_.end(), std::back_inserter(removed), gone);
    std::erase_if(hotkeys_, gone);
    // A leaving owner loses its standing entries too, so no key can return to it later.
    std::erase_if(standing_, gone);
    std::vector<Hotkey> reinstated;
    for (const Hotkey& r : removed) {
        for (const Hotkey& s : standing_) {
            // Checked anew for each pair, because an entry revived a moment ago may already hold
            // the key.
            const bool held = std::any_of(hotkeys_.begin(), hotkeys_.end(),
                                          [&](const Hotkey& h) { return SameKey(h, s); });
            if (SameKey(r, s) && !held) {
                hotkeys_.push_back(s);
                reinstated.push_back(s);
            }
        }
    }
    return reinstated;
}

std::vector<HotkeyTable::Hotkey> HotkeyTable::RemoveWindow(HWND hwnd) {
    return RemoveAndReinstate([&](const Hotkey& h) { return h.hwnd == hwnd; });
}

std::vector<HotkeyTable::Hotkey> HotkeyTable::RemoveThread(DWORD thread) {
    return RemoveAndReinstate([&](const Hotkey& h) { return h.thread == thread; });
}

std::optional<HotkeyTable::Hotkey> HotkeyTable::Match(UINT vk, UINT heldModifiers) const {
    for (const Hotkey& h : hotkeys_) {
        // The held modifiers must match exactly: a key registered with MOD_ALT does not match
        // while Alt and Shift are both down. The caller passes them without MOD_KEYUP.
        if (h.vk == vk && KeyModifiers(h.modifiers) == heldModifiers) return h;
    }
    return std::nullopt;
}

}  // namespace platform
