/*
 * Paints a window's own text, wrapped to its client area. The font handle arrives with WM_SETFONT,
 * stays in GWL_USERDATA and is read back by WM_GETFONT and at each WM_PAINT, while the text is
 * fetched from the window anew for every paint.
 */
#include "platform/user/message_box_text.h"

#include <vector>

#include "wingdi.h"

namespace platform {

LRESULT MessageBoxTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            SetWindowLongW(hwnd, GWL_USERDATA, static_cast<LONG_PTR>(wParam));
            if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return GetWindowLongW(hwnd, GWL_USERDATA);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const int length = GetWindowTextLengthW(hwnd);
            // One extra element holds the terminator, so the buffer is valid even for a text of
            // length 0.
            std::vector<WCHAR> text(static_cast<std::size_t>(length) + 1);
            GetWindowTextW(hwnd, text.data(), length + 1);
            auto font = reinterpret_cast<HFONT>(GetWindowLongW(hwnd, GWL_USERDATA));
            // Without a font the context keeps its current one, and old stays null so that nothing
            // is restored later.
            HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            RECT client;
            GetClientRect(hwnd, &client);
            // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
            DrawTextW(dc, text.data(), length, &client, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            if (old != nullptr) SelectObject(dc, old);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace platform
