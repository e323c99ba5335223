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
    void RemoveWindow(HWND hwnd);
    void RemoveThread(DWORD thread);
    std::optional<Hotkey> Match(UINT vk, UINT heldModifiers) const;
    std::size_t Count() const { return hotkeys_.size(); }

private:
    static UINT KeyModifiers(UINT modifiers) { return modifiers & ~MOD_KEYUP; }
    std::vector<Hotkey> hotkeys_;
};

}  // namespace platform
