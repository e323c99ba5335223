#pragma once

#include "winuser.h"

namespace platform {

// Where a key comes from: the phone's keypad (a front end or a script) or a program
// (keybd_event).
enum class KeySource { Keypad, Program };

// A key reaches the phone. Hotkeys take it first (unless AllKeys is on); otherwise it goes
// as WM_KEYDOWN or WM_KEYUP to the focus window, or to the active window when nothing has
// the focus. With no active window it is dropped. Logged as a `key` event. Any thread
// may call it; it does not wait.
void PressKey(UINT vk, bool down, KeySource source);
// Someone told of each key that goes down, before it goes anywhere, on the pressing thread
// with no lock of the phone held. One at a time; null for none.
void OnKeyDown(void (*observer)());
// Whether the key (0-255) is held down now.
bool IsKeyDown(UINT vk);
// The window's hotkeys as registered now are where their keys go back to when a window that
// took one goes (HotkeyTable::KeepAsStanding).
void KeepHotkeysAsStanding(HWND hwnd);
// AllKeys: with it on, every key goes to the focus window, hotkeys or not.
void SetAllKeys(bool on);

}  // namespace platform
