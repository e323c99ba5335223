/*
 * Gives failed handle lookups their last error, so callers need only return.
 */
#include "platform/user/window_lock.h"

#include "winbase.h"

namespace platform {

Window* WindowLock::Require(HWND hwnd) const {
    Window* w = Find(hwnd);
    if (w == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

}  // namespace platform
