#pragma once

#include <optional>
#include <string>

#include "platform/user/window_directory.h"
#include "winuser.h"

namespace platform {

// Windows of the other processes of the device: found in the device's run folder and
// worked through the process that owns them. Without a run folder (no device open) there
// are none. All of these are called without the lock.

// Publishes this process's top-level windows if they changed since the last time, and
// answers the other processes from then on.
void PublishWindows();

std::optional<PublishedWindow> FindForeignWindow(HWND hwnd);
// The first window of another process with this class (null: any) and exact title
// (null: any), by process number.
HWND FindForeignWindowByName(LPCWSTR className, LPCWSTR title);

// Forwarded calls; nothing when `hwnd` is no window of a live process of the device.
// A post returns once the message is in the other process's queue.
std::optional<LRESULT> ForwardSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
std::optional<bool> ForwardPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
std::optional<BOOL> ForwardShowWindow(HWND hwnd, int command);
std::optional<BOOL> ForwardSetForeground(HWND hwnd);
std::optional<HWND> ForwardSetActive(HWND hwnd);

}  // namespace platform
