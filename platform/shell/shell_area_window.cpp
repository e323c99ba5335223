/*
 * Makes a hidden pop-up window over the client area of the current screen, registering its class
 * first; on a 240 by 320 screen it sits at 0, 26 and measures 240 by 266.
 */
#include "platform/shell/shell_area_window.h"

#include "platform/shell/shell_layout.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace platform {

HWND CreateShellAreaWindow(const char16_t* className, WNDPROC proc, const char16_t* title) {
    WNDCLASSW cls;
    cls.lpfnWndProc = proc;
    cls.lpszClassName = className;
    // A later window of the same class finds it registered and keeps the procedure given first.
    if (RegisterClassW(&cls) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    const ShellLayout layout =
        ShellLayout::For(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const RECT area = layout.Client();
    return CreateWindowExW(0, className, title, WS_POPUP, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                           nullptr, nullptr);
}

}  // namespace platform
