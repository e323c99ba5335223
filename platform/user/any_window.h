#pragma once

#include <optional>
#include <type_traits>

#include "platform/user/remote_windows.h"
#include "platform/user/window_lock.h"
#include "winbase.h"

namespace platform {

// The functions that take a window of any process of the device go through here: a window
// of this process answers under the lock or does the work here; only a handle that names
// none of this process's windows is taken to another process, which answers from what it
// published or does the work itself. Called without the lock.

// `local(lock, window)` for a window of this process, read under the lock, else
// `foreign(published)` for a window of another live process; nothing when neither has it.
template <class Local, class Foreign>
auto AskAnyWindow(HWND hwnd, const Local& local, const Foreign& foreign)
    -> std::optional<std::invoke_result_t<const Local&, const WindowReadLock&, const Window&>> {
    {
        const WindowReadLock lock;
        if (const Window* w = lock.Find(hwnd)) return local(lock, *w);
    }
    if (auto published = FindForeignWindow(hwnd)) return foreign(*published);
    return std::nullopt;
}

// What the window's process answered to a forwarded call; when no process did, `failed`
// with ERROR_INVALID_WINDOW_HANDLE.
template <class Result>
Result ForwardedOrFailed(std::optional<Result> answer, Result failed) {
    if (answer) return *answer;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return failed;
}

// `here()`, without the lock, for a window of this process, else `forward()`, which asks
// the window's process and answers nothing when no process has it.
template <class Here, class Forward>
auto ActOnAnyWindow(HWND hwnd, const Here& here, const Forward& forward,
                    std::invoke_result_t<const Here&> failed) -> std::invoke_result_t<const Here&> {
    bool local = false;
    {
        const WindowReadLock lock;
        local = lock.Find(hwnd) != nullptr;
    }
    if (local) return here();
    return ForwardedOrFailed(forward(), failed);
}

}  // namespace platform
