#include "platform/user/window_frame.h"

#include "platform/hardware/current_model.h"
#include "platform/shell/shell_layout.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

int StyleBorderWidth(DWORD style, DWORD exStyle) {
    int width = 0;
    if ((style & WS_BORDER) != 0 || (style & WS_DLGFRAME) != 0) width += 1;
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) width += 1;
    if ((exStyle & WS_EX_STATICEDGE) != 0) width += 1;
    return width;
}

}  // namespace

bool FillsShellClientArea(const RECT& windowRect) {
    const ScreenModel& screen = CurrentModel().screen;
    const RECT area = ShellLayout::For(screen.width, screen.height).Client();
    return windowRect.left <= area.left && windowRect.top <= area.top &&
           windowRect.right >= area.right && windowRect.bottom >= area.bottom;
}

int WindowBorderWidth(DWORD style, DWORD exStyle, const RECT& windowRect) {
    const int width = StyleBorderWidth(style, exStyle);
    if (width == 0 || (style & WS_CHILD) != 0) return width;
    return FillsShellClientArea(windowRect) ? 0 : width;
}

}  // namespace platform

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD dwExStyle) {
    if (lpRect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // No menu bar lives in a window here: soft-key bars are the shell's. A client area
    // that already fills the shell's client area belongs to a full-screen window, which
    // has no border.
    const int border = platform::WindowBorderWidth(dwStyle, dwExStyle, *lpRect);
    InflateRect(lpRect, border, border);
    return TRUE;
}
