/*
 * Answers the messages that form controls have in common and supplies their drawing helpers.
 * HandleCommon leads both WM_PAINT and WM_PRINTCLIENT to the derived control's Paint, so the
 * screen and a foreign device context get the same picture. State changes only invalidate the
 * window, and the drawing follows with the next WM_PAINT. PaintBackground leaves a text colour in
 * the device context, which DrawLabel then uses.
 */
#include "platform/controls/form_control.h"

#include <algorithm>

namespace platform {

LRESULT FormControl::HandleCommon(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            // Only the handle is kept; the font isn't deleted here, so it must outlive its use by
            // the control. The low word of lParam says whether to redraw at once.
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0) Redraw();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            Redraw();
            return result;
        }
        case WM_ENABLE:
            // The text colour depends on the enabled state, since PaintBackground greys a disabled
            // control.
            Redraw();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The hook runs before the redraw, so whatever state it changes is already in the next
            // picture.
            FocusChanged(message == WM_SETFOCUS);
            Redraw();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the background itself
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also validates the update region, without which WM_PAINT would keep
            // coming. EndPaint is called even when there is no device context to draw on.
            HDC dc = BeginPaint(hwnd_, &ps);
            if (dc != nullptr) {
                RECT client;
                GetClientRect(hwnd_, &client);
                Paint(dc, client);
            }
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(hwnd_, &client);
            // The sender supplies the device context, so there is no BeginPaint and no update
            // region here.
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

std::u16string FormControl::Text() const {
    const int length = GetWindowTextLengthW(hwnd_);
    // One unit more than the length, for the terminating null that GetWindowTextW writes: "abc"
    // needs 4, and the resize then cuts the string to the 3 units copied. A failed call gives an
    // empty string.
    std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
    const int got = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void FormControl::Notify(WORD code) const {
    HWND parent = GetParent(hwnd_);
    if (parent == nullptr) return;
    const auto id = static_cast<WORD>(GetDlgCtrlID(hwnd_));
    // Sent, not posted: the parent's handler has finished when this returns, and it may have
    // changed the control meanwhile.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd_));
}

void FormControl::PaintBackground(HDC dc, const RECT& rect, UINT ctlColorMessage, bool focusBand) {
    // Defaults are set before the parent is asked, so colours it sets while answering the message
    // replace them.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HWND parent = GetParent(hwnd_);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageW(
                                         parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(hwnd_)))
                                   : nullptr;
    // The brush is the parent's or the system's, so it isn't deleted after the fill.
    if (brush == nullptr) brush = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &rect, brush);
    if (focusBand) {
        form_look::Fill(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // Comes last so that grey wins over both the parent's colour and the highlight text colour.
    if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

void FormControl::DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format) const {
    if (text.empty()) return;
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    // Transparent mode keeps the highlight band or the parent's brush visible behind the letters.
    // DT_NOPREFIX below draws an '&' as it is instead of underlining the next character.
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

int FormControl::LineHeight(HDC dc) const {
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics;
    // 12 pixels stand in when the font can't be measured.
    const int height = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 12;
    SelectObject(dc, old);
    return height;
}

namespace form_look {

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawFrame(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    // Right and bottom are exclusive, hence the -1: for a rectangle from 0 to 10 the right edge is
    // pixel column 9.
    const RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, brush);
    DeleteObject(brush);
}

// Builds the triangle from one-pixel lines, starting at the tip and growing by two pixels a step.
// In a box 20 wide and 10 high, half is 4 for a sideways arrow and 9 for an upright one; it is at
// least 1, so a tiny box still gets a dot.
void DrawArrow(HDC dc, const RECT& box, Arrow direction, COLORREF color) {
    const int width = static_cast<int>(box.right - box.left);
    const int height = static_cast<int>(box.bottom - box.top);
    const bool sideways = direction == Arrow::kLeft || direction == Arrow::kRight;
    // The half-height of a sideways arrow (its depth is as much), or the half-width of an
    // upright one.
    const int half =
        std::max(1, std::min(sideways ? height / 2 : width / 2, sideways ? width : height) - 1);
    const int cx = static_cast<int>(box.left) + width / 2;
    const int cy = static_cast<int>(box.top) + height / 2;
    HBRUSH brush = CreateSolidBrush(color);
    for (int step = 0; step < half; ++step) {
        RECT line;
        // Shifts the steps so the arrow is centred along its axis. With half 4 the depth runs from
        // -2 to 1: a left arrow has its tip at cx - 2 and its last line, 7 pixels tall, at cx + 1.
        // Right and down subtract the depth, which mirrors the shape.
        const int depth = step - half / 2;
        switch (direction) {
            case Arrow::kLeft:
                line = {cx + depth, cy - step, cx + depth + 1, cy + step + 1};
                break;
            case Arrow::kRight:
                line = {cx - depth, cy - step, cx - depth + 1, cy + step + 1};
                break;
            case Arrow::kUp:
                line = {cx - step, cy + depth, cx + step + 1, cy + depth + 1};
                break;
            case Arrow::kDown:
                line = {cx - step, cy - depth, cx + step + 1, cy - depth + 1};
                break;
        }
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

}  // namespace form_look

}  // namespace platform
