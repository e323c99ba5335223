#pragma once

#include <mutex>
#include <string>

#include "wingdi.h"
#include "winuser.h"

namespace platform {

// What the controls of a phone form share: their window, style and font, the messages
// every one of them answers alike (font, enable, focus, painting), and the look of a
// Smartphone form: the control that has the focus stands on the highlight band.
// A control handles its own messages first and gives the rest to `HandleCommon`, which
// gives what it does not know to the default procedure.
class FormControl {
public:
    FormControl(HWND hwnd, const CREATESTRUCTW& create)
        : hwnd_(hwnd), style_(static_cast<DWORD>(create.style)) {}
    virtual ~FormControl() = default;
    FormControl(const FormControl&) = delete;
    FormControl& operator=(const FormControl&) = delete;

protected:
    LRESULT HandleCommon(UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the whole client area.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // Gets the focus and loses it; after both the control is drawn again.
    virtual void FocusChanged(bool /*focused*/) {}

    bool Focused() const { return GetFocus() == hwnd_; }
    bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    std::u16string Text() const;
    // WM_COMMAND with `code` to the parent, as the controls of a dialog notify.
    void Notify(WORD code) const;
    void Redraw() const { InvalidateRect(hwnd_, nullptr, TRUE); }

    // Fills `rect` with the parent's brush for `ctlColorMessage` (WM_CTLCOLORSTATIC, ...),
    // or the window colour; the text colour the parent chose stays selected. With the
    // focus, the band of the focused control instead, with its text colour.
    void PaintBackground(HDC dc, const RECT& rect, UINT ctlColorMessage, bool focusBand);
    // Text in the control's font; `format` as DrawTextW's.
    void DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format) const;
    int LineHeight(HDC dc) const;

    HWND hwnd_ = nullptr;
    DWORD style_ = 0;
    HFONT font_ = nullptr;  // null: the system font
    // Guards what the window dump reads from another thread (entries, selection, check,
    // time): the control's own thread changes those only under it, and reads them without.
    // Nothing is called while it is held.
    mutable std::mutex stateMutex_;
};

// The look shared by the controls.
namespace form_look {
// A solid triangle pointing left, right, up or down inside `box`.
enum class Arrow { kLeft, kRight, kUp, kDown };
void DrawArrow(HDC dc, const RECT& box, Arrow direction, COLORREF color);
// A one-pixel frame.
void DrawFrame(HDC dc, const RECT& rect, COLORREF color);
void Fill(HDC dc, const RECT& rect, COLORREF color);
}  // namespace form_look

}  // namespace platform
