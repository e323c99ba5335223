/*
 * Runs a one-line text field whose text lives in the window itself: each edit reads it with
 * Text(), works on two offsets for selection and caret, and writes the whole string back. Typing,
 * Back and Delete all shape a selection and then go through Replace, which checks the limits,
 * stores the text, moves the caret and tells the parent. The stored text can change apart from the
 * offsets, so they are clamped to its length before the string is cut. Painting also settles the
 * horizontal scroll, so a caret move needs no more than a redraw.
 */
#include "platform/controls/edit_box.h"

#include <algorithm>

#include "platform/controls/control_proc.h"

namespace platform {

namespace {

// Side inset in a bordered box. With the focus two frame lines take two of these pixels, which
// leaves one free before the text.
constexpr int kPadding = 3;

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<EditBox>(hwnd, message, wParam, lParam);
}

EditBox::EditBox(HWND hwnd, const CREATESTRUCTW& create) : FormControl(hwnd, create) {}

// Measures in the same font DrawLabel draws with, so the offsets computed in Paint fall exactly on
// the drawn characters. The caller's font is selected back afterwards.
int EditBox::TextWidth(HDC dc, const std::u16string& text) const {
    if (text.empty()) return 0;
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return static_cast<int>(size.cx);
}

// The inset differs only at the sides: a bordered client 100 pixels wide leaves 94 for text, one
// without a border 98.
RECT EditBox::TextArea(const RECT& client) const {
    RECT area = client;
    const int inset = (style_ & WS_BORDER) ? kPadding : 1;
    InflateRect(&area, -inset, -1);
    return area;
}

// Goes straight to the default procedure. Sending WM_SETTEXT instead would reach Handle, which
// moves the caret to the end, clears modified_ and the scroll, and sends its own EN_CHANGE.
void EditBox::StoreText(const std::u16string& text) {
    DefWindowProcW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A negative end means the end of the text, so (0, -1) selects everything. For a text of 5, (2,
// 99) becomes 2 to 5 and (9, 9) puts the caret at 5. The start may lie after the end; the end is
// the caret.
void EditBox::SetSelection(long start, long end) {
    const long length = static_cast<long>(Text().size());
    if (start < 0) {
        // No selection: the caret stays where it is.
        selStart_ = selEnd_;
    } else {
        if (end < 0 || end > length) end = length;
        start = std::min(start, length);
        selStart_ = static_cast<std::size_t>(start);
        selEnd_ = static_cast<std::size_t>(end);
    }
    Redraw();
}

bool EditBox::Replace(const std::u16string& replacement, bool byUser) {
    std::u16string text = Text();
    // The selection may run backwards, so its ends are ordered here. With "12345", a selection
    // from 3 to 1 and the replacement "9", from is 1 and to is 3: the text becomes "1945" with the
    // caret at 2.
    const std::size_t from = std::min({selStart_, selEnd_, text.size()});
    const std::size_t to = std::min(std::max(selStart_, selEnd_), text.size());
    std::u16string next = text.substr(0, from) + replacement + text.substr(to);
    // Only the user's edits are held to the limit; EM_REPLACESEL passes false and may exceed it. A
    // text of exactly limit_ units is accepted.
    if (next.size() > limit_ && byUser) {
        if (GetParent(hwnd_) != nullptr) Notify(EN_MAXTEXT);
        return false;
    }
    // Without scrolling the text must stay narrower than the area, which leaves a pixel for the
    // caret at its end.
    if (byUser && !(style_ & ES_AUTOHSCROLL)) {
        HDC dc = GetDC(hwnd_);
        RECT client;
        GetClientRect(hwnd_, &client);
        const RECT area = TextArea(client);
        const bool fits = TextWidth(dc, next) < area.right - area.left;
        ReleaseDC(hwnd_, dc);
        // Only growth is refused, so a text that is already too wide can still be shortened.
        if (!fits && next.size() > text.size()) return false;
    }
    StoreText(next);
    selStart_ = selEnd_ = from + replacement.size();
    modified_ = true;
    Redraw();
    if (byUser) {
        // Sent after text, caret and modified_ are updated, so a parent that reads the box in its
        // handler finds the new state.
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    }
    return true;
}

void EditBox::TypeChar(char16_t c) {
    if (style_ & ES_READONLY) return;
    if ((style_ & ES_NUMBER) && (c < u'0' || c > u'9')) return;
    // Drops control characters such as Enter and Tab. Back never gets here, since Handle sends it
    // to DeleteBack.
    if (c < u' ') return;
    // Converts ASCII letters only, by their fixed distance of 32: 'a' (97) becomes 'A' (65). Other
    // letters are kept as typed.
    if (style_ & ES_UPPERCASE) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (style_ & ES_LOWERCASE) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    Replace(std::u16string(1, c), true);
}

void EditBox::DeleteBack() {
    if (style_ & ES_READONLY) return;
    // A phone's Back takes one character: a selection only moves the caret to its end.
    selStart_ = selEnd_ = std::min(std::max(selStart_, selEnd_), Text().size());
    if (selEnd_ == 0) return;
    // Selects the one unit before the caret so that Replace removes it: with the caret at 3 the
    // selection is 2 to 3, and the caret ends at 2.
    selStart_ = selEnd_ - 1;
    Replace(std::u16string(), true);
}

void EditBox::Paint(HDC dc, const RECT& client) {
    PaintBackground(dc, client, WM_CTLCOLOREDIT, false);
    // PaintBackground leaves the parent's text colour, or grey when disabled, in the device
    // context. It is kept because the selected part changes the colour in between.
    const COLORREF ink = GetTextColor(dc);
    const bool focused = Focused();
    if (style_ & WS_BORDER) {
        form_look::DrawFrame(dc, client,
                             focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNSHADOW));
        if (focused) {
            RECT inner = client;
            InflateRect(&inner, -1, -1);
            form_look::DrawFrame(dc, inner, GetSysColor(COLOR_HIGHLIGHT));
        }
    }
    const RECT area = TextArea(client);
    const std::u16string text = Text();
    const std::size_t caret = std::min(selEnd_, text.size());
    const int width = static_cast<int>(area.right - area.left);
    // When the caret lies beyond the right edge, the scroll puts it on the last pixel column: at
    // 60 in an area 50 wide, scroll_ becomes 11 and the caret shows at 49.
    const int caretX = TextWidth(dc, text.substr(0, caret));
    // Keep the caret in view.
    if (caretX - scroll_ > width - 1) scroll_ = caretX - width + 1;
    if (caretX < scroll_) scroll_ = caretX;
    // Closes a gap on the right after text was deleted. With width 50, text 80 and scroll 40, only
    // 40 pixels would be filled, so the scroll drops to 31; a text that fits gets 0.
    if (TextWidth(dc, text) - scroll_ < width - 1)
        scroll_ = std::max(0, TextWidth(dc, text) - width + 1);

    // A scrolled line starts left of the area, so without the clip it would run over the padding
    // and the frame.
    HRGN clip = CreateRectRgnIndirect(&area);
    SelectClipRgn(dc, clip);
    RECT line = area;
    line.left -= scroll_;
    // Spans the whole text, so the rectangle doesn't cut it and the clip region alone decides what
    // shows.
    line.right = line.left + TextWidth(dc, text) + 1;
    const std::size_t from = std::min({selStart_, selEnd_, text.size()});
    const std::size_t to = std::min(std::max(selStart_, selEnd_), text.size());
    if (focused && from < to) {
        RECT band = line;
        band.left = line.left + TextWidth(dc, text.substr(0, from));
        band.right = line.left + TextWidth(dc, text.substr(0, to));
        form_look::Fill(dc, band, GetSysColor(COLOR_HIGHLIGHT));
    }
    SetTextColor(dc, ink);
    // The text is drawn in three pieces, each starting at the measured width of what precedes it,
    // because only the middle one has the highlight text colour.
    if (focused && from < to) {
        DrawLabel(dc, text.substr(0, from), line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        RECT selected = line;
        selected.left = line.left + TextWidth(dc, text.substr(0, from));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawLabel(dc, text.substr(from, to - from), selected, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        RECT after = line;
        after.left = line.left + TextWidth(dc, text.substr(0, to));
        SetTextColor(dc, ink);
        DrawLabel(dc, text.substr(to), after, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
        DrawLabel(dc, text, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (focused) {
        // The caret bar is centred and no taller than the area: a line height of 12 in an area of
        // 20 gives a bar of 14, 3 pixels from the top.
        const int height = std::min(LineHeight(dc) + 2, static_cast<int>(area.bottom - area.top));
        const int top =
            static_cast<int>(area.top) + (static_cast<int>(area.bottom - area.top) - height) / 2;
        const int x = static_cast<int>(line.left) + caretX;
        const RECT bar = {x, top, x + 1, top + height};
        form_look::Fill(dc, bar, ink);
    }
    // The device context belongs to the caller, so the clip is taken off again before the region
    // is deleted.
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}

LRESULT EditBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // The first flag makes the dialog manager pass characters on; the second tells it that
            // EM_SETSEL works here, so it can select the text when focus arrives by key.
            return DLGC_WANTCHARS | DLGC_HASSETSEL;
        case WM_CHAR:
            if (wParam == VK_BACK)
                DeleteBack();
            else
                TypeChar(static_cast<char16_t>(wParam));
            return 0;
        case WM_KEYDOWN: {
            const std::size_t length = Text().size();
            switch (wParam) {
                case VK_LEFT:
                    selEnd_ = std::min(selEnd_, length);
                    // Without a selection the caret moves one step. With one it only collapses to
                    // the near end: from 1 to 3, left gives 1 and right gives 3.
                    if (selStart_ == selEnd_ && selEnd_ > 0) --selEnd_;
                    selStart_ = selEnd_ = std::min(selStart_, selEnd_);
                    Redraw();
                    return 0;
                case VK_RIGHT:
                    if (selStart_ == selEnd_ && selEnd_ < length) ++selEnd_;
                    selStart_ = selEnd_ = std::min(std::max(selStart_, selEnd_), length);
                    Redraw();
                    return 0;
                case VK_HOME:
                    SetSelection(0, 0);
                    return 0;
                case VK_END:
                    SetSelection(static_cast<long>(length), static_cast<long>(length));
                    return 0;
                case VK_DELETE:
                    if (style_ & ES_READONLY) return 0;
                    // With no selection, the unit after the caret is selected so that Replace can
                    // delete it.
                    if (selStart_ == selEnd_ && selEnd_ < length) ++selEnd_;
                    Replace(std::u16string(), true);
                    return 0;
                default:
                    return HandleCommon(message, wParam, lParam);
            }
        }
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(hwnd_, message, wParam, lParam);
            // A text set by the program puts the caret at its end.
            selStart_ = selEnd_ = Text().size();
            modified_ = false;
            scroll_ = 0;
            Redraw();
            if (result) Notify(EN_CHANGE);
            return result;
        }
        case EM_GETSEL: {
            const auto start = static_cast<DWORD>(std::min(selStart_, selEnd_));
            const auto end = static_cast<DWORD>(std::max(selStart_, selEnd_));
            if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
            // The result has 16 bits for each end, so larger offsets show there as 65535, while
            // the pointers receive the full values.
            return static_cast<LRESULT>(
                MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
        }
        case EM_SETSEL:
            // Narrowing to int first turns a 32-bit 0xFFFFFFFF in a wider parameter back into -1,
            // which SetSelection relies on.
            SetSelection(static_cast<long>(static_cast<int>(wParam)),
                         static_cast<long>(static_cast<int>(lParam)));
            return 0;
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            // A null text deletes the selection. Since this isn't a user edit, neither the limits
            // nor the notifications apply.
            Replace(text != nullptr ? std::u16string(text) : std::u16string(), false);
            return 0;
        }
        case EM_LIMITTEXT:
            // Zero asks for the largest limit. A text already in the box isn't shortened; the
            // limit counts at the next user edit.
            limit_ = wParam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(limit_);
        case EM_GETMODIFY:
            return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified_ = wParam != 0;
            return 0;
        case EM_SETREADONLY:
            // TypeChar, DeleteBack and the Delete key test this kept copy of the style, so the
            // change takes effect with the next key.
            style_ =
                wParam != 0 ? (style_ | ES_READONLY) : (style_ & ~static_cast<DWORD>(ES_READONLY));
            Redraw();
            return TRUE;
        case EM_GETLINECOUNT:
            return 1;
        case EM_SCROLLCARET:
            Redraw();
            return TRUE;
        case WM_SETFOCUS:
            Notify(EN_SETFOCUS);
            return HandleCommon(message, wParam, lParam);
        case WM_KILLFOCUS:
            Notify(EN_KILLFOCUS);
            return HandleCommon(message, wParam, lParam);
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform
