// Keyboard input and hotkeys.

#include "platform/kernel/thread_id.h"
#include "platform/user/hotkey_events.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_lock.h"
#include "winbase.h"
#include "winuser.h"

using namespace platform;

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, DWORD) {
    // Of the flags only KEYEVENTF_KEYUP counts; without it the call is a press.
    PressKey(bVk, (dwFlags & KEYEVENTF_KEYUP) == 0, KeySource::Program);
}

SHORT GetAsyncKeyState(int vKey) {
    // Checked here because IsKeyDown masks its argument, so 256 would otherwise read as key 0.
    if (vKey < 0 || vKey > 0xFF) return 0;
    // Only the top bit is reported, which makes the SHORT negative while the key is down.
    return IsKeyDown(static_cast<UINT>(vKey)) ? static_cast<SHORT>(0x8000) : 0;
}

// Reads the live state of the key, not its state when the current message was queued.
SHORT GetKeyState(int nVirtKey) { return GetAsyncKeyState(nVirtKey); }

BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk) {
    WindowLock lock;
    UserState& user = lock.user();
    const Window* w = hWnd != nullptr ? lock.Require(hWnd) : nullptr;
    if (hWnd != nullptr && w == nullptr) {
        LogHotkey(lock.user(), "register", hWnd, id, vk, fsModifiers, false);
        return FALSE;
    }
    HotkeyTable::Hotkey hotkey;
    hotkey.hwnd = hWnd;
    // The owner is the window's thread, even when another thread registers the key, so that
    // removing the owner's thread also finds this entry.
    hotkey.thread = w != nullptr ? w->thread : CurrentThreadId();
    hotkey.id = id;
    hotkey.modifiers = fsModifiers;
    hotkey.vk = vk;
    // Called for its effect: the hotkey messages of a thread need a queue to arrive in.
    if (hWnd == nullptr) user.QueueOfThisThread();
    const DWORD error = user.hotkeys.Register(hotkey);
    LogHotkey(lock.user(), "register", hWnd, id, vk, fsModifiers, error == 0);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
    WindowLock lock;
    HotkeyTable& hotkeys = lock.user().hotkeys;
    // Looked up before the removal, as the log needs the key and modifiers that are about to go.
    // The thread matters only when hWnd is null.
    const auto held = hotkeys.Find(hWnd, id, CurrentThreadId());
    const bool ok = hotkeys.Unregister(hWnd, id, CurrentThreadId());
    LogHotkey(lock.user(), "unregister", hWnd, id, held ? held->vk : 0, held ? held->modifiers : 0,
              ok);
    if (!ok) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    return TRUE;
}

BOOL UnregisterFunc1(UINT fsModifiers, UINT vk) {
    WindowLock lock;
    // The key alone decides, so a registration of another window or thread is removed as well. A
    // standing copy of it is kept and can come back later.
    const auto taken = lock.user().hotkeys.UnregisterKey(fsModifiers, vk);
    // Logged as the holder's own release, so that a log shows whose key was taken.
    if (taken)
        LogHotkey(lock.user(), "unregister", taken->hwnd, taken->id, taken->vk, taken->modifiers,
                  true);
    else
        LogHotkey(lock.user(), "unregister", nullptr, 0, vk, fsModifiers, false);
    return taken ? TRUE : FALSE;
}

BOOL AllKeys(BOOL bAllKeys) {
    SetAllKeys(bAllKeys != FALSE);
    return TRUE;
}
