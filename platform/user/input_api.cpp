// Keyboard input and hotkeys.
#include <string>

#include "platform/hardware/event_log.h"
#include "platform/kernel/thread_id.h"
#include "platform/user/keyboard.h"
#include "platform/user/user_state.h"
#include "platform/user/window_events.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

namespace {

// The `hotkey` event; lock held.
void LogHotkeyLocked(const char* action, HWND hwnd, int id, UINT vk, UINT modifiers, bool ok) {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    std::string window;
    if (Window* w = User().windows.Get(hwnd)) {
        window = !w->text.empty() ? Utf8Of(w->text) : (w->cls ? Utf8Of(w->cls->name) : "");
    }
    fields["window"] = window;
    fields["id"] = id;
    fields["vk"] = vk;
    fields["modifiers"] = modifiers;
    fields["ok"] = ok;
    LogEvent("hotkey", fields);
}

}  // namespace

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, DWORD) {
    PressKey(bVk, (dwFlags & KEYEVENTF_KEYUP) == 0, KeySource::Program);
}

SHORT GetAsyncKeyState(int vKey) {
    if (vKey < 0 || vKey > 0xFF) return 0;
    auto lock = LockUser();
    return User().keyDown[static_cast<std::size_t>(vKey)] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int nVirtKey) { return GetAsyncKeyState(nVirtKey); }

BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk) {
    auto lock = LockUser();
    UserState& user = User();
    if (hWnd != nullptr && user.windows.Get(hWnd) == nullptr) {
        LogHotkeyLocked("register", hWnd, id, vk, fsModifiers, false);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    HotkeyTable::Hotkey hotkey;
    hotkey.hwnd = hWnd;
    hotkey.thread = hWnd != nullptr ? user.windows.Get(hWnd)->thread : CurrentThreadId();
    hotkey.id = id;
    hotkey.modifiers = fsModifiers;
    hotkey.vk = vk;
    if (hWnd == nullptr) user.QueueOfThisThread();
    const DWORD error = user.hotkeys.Register(hotkey);
    LogHotkeyLocked("register", hWnd, id, vk, fsModifiers, error == 0);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
    auto lock = LockUser();
    const auto held = User().hotkeys.Find(hWnd, id, CurrentThreadId());
    const bool ok = User().hotkeys.Unregister(hWnd, id, CurrentThreadId());
    LogHotkeyLocked("unregister", hWnd, id, held ? held->vk : 0, held ? held->modifiers : 0, ok);
    if (!ok) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}

BOOL UnregisterFunc1(UINT fsModifiers, UINT vk) {
    auto lock = LockUser();
    return User().hotkeys.UnregisterKey(fsModifiers, vk) ? TRUE : FALSE;
}

BOOL AllKeys(BOOL bAllKeys) {
    auto lock = LockUser();
    User().allKeys = bAllKeys != FALSE;
    return TRUE;
}
