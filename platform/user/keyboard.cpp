#include "platform/user/keyboard.h"

#include <atomic>

#include "platform/hardware/event_log.h"
#include "platform/user/messaging.h"
#include "platform/user/user_state.h"

namespace platform {

namespace {

// Either the general code or a left or right one is enough to count a modifier as held.
UINT HeldModifiers(const UserState& user) {
    UINT mods = 0;
    if (user.keyDown[VK_MENU] || user.keyDown[VK_LMENU] || user.keyDown[VK_RMENU]) mods |= MOD_ALT;
    if (user.keyDown[VK_CONTROL] || user.keyDown[VK_LCONTROL] || user.keyDown[VK_RCONTROL])
        mods |= MOD_CONTROL;
    if (user.keyDown[VK_SHIFT] || user.keyDown[VK_LSHIFT] || user.keyDown[VK_RSHIFT])
        mods |= MOD_SHIFT;
    if (user.keyDown[VK_RWIN]) mods |= MOD_WIN;
    return mods;
}

std::atomic<void (*)()> g_keyDownObserver{nullptr};

}  // namespace

void OnKeyDown(void (*observer)()) { g_keyDownObserver = observer; }

void PressKey(UINT vk, bool down, KeySource source) {
    vk &= 0xFF;
    if (auto observer = g_keyDownObserver.load(); observer != nullptr && down) observer();
    nlohmann::ordered_json fields;
    fields["vk"] = vk;
    fields["up"] = !down;
    fields["source"] = source == KeySource::Keypad ? "keypad" : "program";
    LogEvent("key", fields);

    auto lock = LockUser();
    UserState& user = User();
    const bool wasDown = user.keyDown[vk];
    user.keyDown[vk] = down;
    if (!user.allKeys) {
        if (auto hotkey = user.hotkeys.Match(vk, HeldModifiers(user))) {
            const bool wantsRelease = (hotkey->modifiers & MOD_KEYUP) != 0;
            if (down || wantsRelease) {
                const UINT reported = (hotkey->modifiers & ~MOD_KEYUP) | (down ? 0u : MOD_KEYUP);
                const LPARAM lParam =
                    MAKELPARAM(static_cast<WORD>(reported), static_cast<WORD>(vk));
                if (hotkey->hwnd != nullptr)
                    PostLocked(hotkey->hwnd, WM_HOTKEY, static_cast<WPARAM>(hotkey->id), lParam);
                else
                    PostToThreadLocked(hotkey->thread, nullptr, WM_HOTKEY,
                                       static_cast<WPARAM>(hotkey->id), lParam);
                return;
            }
        }
    }
    HWND target = user.focus != nullptr ? user.focus : user.active;
    if (user.windows.Get(target) == nullptr) return;
    // Repeat count 1; bit 30 the key's previous state, bit 31 set on release.
    LPARAM lParam = 1;
    if (down) {
        if (wasDown) lParam |= static_cast<LPARAM>(1) << 30;
    } else {
        lParam |= static_cast<LPARAM>(0xC0000000u);
    }
    PostLocked(target, down ? WM_KEYDOWN : WM_KEYUP, vk, lParam);
}

bool IsKeyDown(UINT vk) {
    auto lock = LockUser();
    return User().keyDown[vk & 0xFF];
}

void KeepHotkeysAsStanding(HWND hwnd) {
    auto lock = LockUser();
    User().hotkeys.KeepAsStanding(hwnd);
}

void SetAllKeys(bool on) {
    auto lock = LockUser();
    User().allKeys = on;
}

}  // namespace platform
