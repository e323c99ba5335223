#pragma once

#include <optional>
#include <vector>

#include "winuser.h"

namespace platform {

// System-wide hotkeys of the phone: a key with its modifiers belongs to at most one
// registration. Guarded by the clock's lock.
class HotkeyTable {
public:
    struct Hotkey {
        HWND hwnd = nullptr;  // null: the thread's own
        DWORD thread = 0;
        int id = 0;
        UINT modifiers = 0;  // MOD_KEYUP included when releases are wanted too
        UINT vk = 0;
    };

    // 0 on success, else the error: the key is held by another registration, or the key
    // code is no key.
    DWORD Register(const Hotkey& hotkey);
    bool Unregister(HWND hwnd, int id, DWORD thread);
    std::optional<Hotkey> Find(HWND hwnd, int id, DWORD thread) const;
    // Removes whatever registration holds the key with these modifiers, and returns it.
    std::optional<Hotkey> UnregisterKey(UINT modifiers, UINT vk);
    // The window's registrations as they are now become standing ones: a key of theirs that
    // another window takes goes back to them when that window or its thread goes. The
    // shell's own keys, which a program may hold for a while.
    void KeepAsStanding(HWND hwnd);
    // Each returns the standing registrations that took a key of the removed ones back.
    std::vector<Hotkey> RemoveWindow(HWND hwnd);
    std::vector<Hotkey> RemoveThread(DWORD thread);
    std::optional<Hotkey> Match(UINT vk, UINT heldModifiers) const;
    std::size_t Count() const { return hotkeys_.size(); }

private:
    static UINT KeyModifiers(UINT modifiers) { return modifiers & ~MOD_KEYUP; }
    static bool SameKey(const Hotkey& a, const Hotkey& b) {
        return a.vk == b.vk && KeyModifiers(a.modifiers) == KeyModifiers(b.modifiers);
    }
    // Removes the registrations `gone` picks and gives their keys back to standing ones.
    template <typename Pred>
    std::vector<Hotkey> RemoveAndReinstate(Pred gone);
    std::vector<Hotkey> hotkeys_;
    std::vector<Hotkey> standing_;
};

}  // namespace platform
