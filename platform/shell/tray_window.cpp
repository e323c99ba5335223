/*
 * Holds the phone's keys as hotkeys of an unseen window and routes their presses and releases.
 * CreateTrayWindow sets up the window and takes the keys; after that TrayProc gets each WM_HOTKEY
 * and ShellKey picks the receiver by virtual key. Hotkey messages go to the queue of the thread
 * that made the window, so that thread has to run a message loop.
 */
#include "platform/shell/tray_window.h"

#include <mutex>

#include "platform/shell/menu_bar_window.h"
#include "platform/shell/shell.h"
#include "platform/user/keyboard.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr const char16_t* kTrayName = u"Tray";

struct HeldKey {
    int id;
    UINT vk;
};
constexpr HeldKey kHeldKeys[] = {
    {Shell::kHotkeySoftLeft, VK_TSOFT1},
    {Shell::kHotkeySoftRight, VK_TSOFT2},
    {Shell::kHotkeyBack, VK_TBACK},
    {Shell::kHotkeyVolumeUp, VK_TVOLUMEUP},
    {Shell::kHotkeyVolumeDown, VK_TVOLUMEDOWN},
    {Shell::kHotkeyRecord, VK_TRECORD},
    {Shell::kHotkeyHome, VK_THOME},
};

void ShellKey(UINT vk, bool released) {
    switch (vk) {
        case VK_TSOFT1:
        case VK_TSOFT2:
        case VK_TBACK: {
            const HWND front = GetForegroundWindow();
            // A bar gets both press and release, Back included. Without one, Back acts on the
            // press alone, so one push goes back once, and the soft keys do nothing.
            if (std::shared_ptr<SoftKeyBar> bar = KeyBarFor(front)) {
                PostMessageW(bar->bar(), kBarKeyMessage, vk, released ? 1 : 0);
            } else if (vk == VK_TBACK && !released && front != nullptr) {
                DefaultBackAction(front);
            }
            break;
        }
        case VK_THOME:
            if (!released) Shell::Instance().ShowHome();
            break;
        case VK_TVOLUMEUP:
        case VK_TVOLUMEDOWN:
            Shell::Instance().VolumeKey(vk == VK_TVOLUMEUP, released);
            break;
        default:
            break;  // the record key has nothing to record with
    }
}

LRESULT CALLBACK TrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        // lParam carries the modifiers in its low word and the virtual key in its high word.
        ShellKey(HIWORD(lParam), (LOWORD(lParam) & MOD_KEYUP) != 0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateTrayWindow() {
    // A later call reuses the registered class.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW cls;
        cls.lpfnWndProc = TrayProc;
        cls.lpszClassName = kTrayName;
        RegisterClassW(&cls);
    });
    // The window has no size and is not made visible, as it exists only to receive messages.
    HWND tray = CreateWindowExW(WS_EX_NOACTIVATE, kTrayName, kTrayName, WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, nullptr, nullptr);
    if (tray == nullptr) return nullptr;
    for (const HeldKey& key : kHeldKeys) RegisterHotKey(tray, key.id, MOD_KEYUP, key.vk);
    // A program that took a key and ended without giving it back leaves it to the shell.
    KeepHotkeysAsStanding(tray);
    return tray;
}

}  // namespace platform
