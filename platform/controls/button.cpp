/*
 * Implements the window class "Button" for push buttons and check boxes. ButtonProc passes
 * messages through ControlProc to Handle, and those it does not answer go on to HandleCommon. The
 * action key, BM_CLICK and the release of the left button all meet in Click, which changes the
 * check of an automatic box before it tells the parent. The type bits of style_ are looked at
 * afresh on each use, so BM_SETSTYLE can turn one kind into another. Changes to check_ and style_
 * are made under stateMutex_, because Checked may read them from another thread.
 */
#include "platform/controls/button.h"

#include <algorithm>
#include <optional>

#include "platform/controls/control_proc.h"

namespace platform {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProc<Button>(hwnd, message, wParam, lParam);
}

Button::Button(HWND hwnd, const CREATESTRUCTW& create) : FormControl(hwnd, create) {}

// Other types, radio buttons and group boxes among them, count as no check box: they paint as push
// buttons and hold no check.
bool Button::IsCheckBox() const {
    switch (Type()) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return true;
        default:
            return false;
    }
}

bool Button::IsPushButton() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON; }

// Brings the state into what the type allows: BST_INDETERMINATE stays on a three-state box, but on
// a two-state box it becomes BST_UNCHECKED, as does an unknown value. The lock covers only the
// write, so Redraw runs without it.
void Button::SetCheck(UINT state) {
    if (!IsCheckBox()) return;
    const bool threeStates = Type() == BS_3STATE || Type() == BS_AUTO3STATE;
    if (state != BST_CHECKED && !(threeStates && state == BST_INDETERMINATE)) state = BST_UNCHECKED;
    if (state == check_) return;
    {
        std::lock_guard guard(stateMutex_);
        check_ = state;
    }
    Redraw();
}

// Only the automatic types change their own check; a plain BS_CHECKBOX or BS_3STATE just reports
// the click and leaves the change to the program. Three states go round as 0, 1, 2, 0. The check
// is set before BN_CLICKED, so a parent that asks with BM_GETCHECK gets the new state.
void Button::Click() {
    if (!Enabled()) return;
    if (Type() == BS_AUTOCHECKBOX) SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (Type() == BS_AUTO3STATE) SetCheck((check_ + 1) % 3);
    Notify(BN_CLICKED);
}

void Button::PaintCheckBox(HDC dc, const RECT& client) {
    PaintBackground(dc, client, WM_CTLCOLORSTATIC, Focused());
    const COLORREF ink = GetTextColor(dc);
    const int height = static_cast<int>(client.bottom - client.top);
    // The box follows the text height but stays inside the control, and is at least 7 pixels. With
    // a line height of 16 in a client 20 high, side is min(15, 18) = 15 and top is (20 - 15) / 2 =
    // 2.
    const int side = std::max(7, std::min(LineHeight(dc) - 1, height - 2));
    const int top = static_cast<int>(client.top) + (height - side) / 2;
    const RECT box = {client.left + 2, top, client.left + 2 + side, top + side};
    form_look::Fill(dc, box, GetSysColor(COLOR_WINDOW));
    form_look::DrawFrame(dc, box,
                         Enabled() ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT));
    if (check_ != BST_UNCHECKED) {
        // A tick of two strokes, two pixels thick, inside the box.
        const COLORREF tick = check_ == BST_CHECKED && Enabled() ? GetSysColor(COLOR_WINDOWTEXT)
                                                                 : GetSysColor(COLOR_GRAYTEXT);
        HPEN pen = CreatePen(PS_SOLID, 2, tick);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // With side 15 and the box at (2, 2), inner is 10 and the strokes run from (4, 9) down to
        // (7, 14) and up to (14, 4).
        const int inner = side - 5;
        const int x0 = static_cast<int>(box.left) + 2;
        const int y0 = static_cast<int>(box.top) + 2;
        MoveToEx(dc, x0, y0 + inner / 2, nullptr);
        LineTo(dc, x0 + inner / 3, y0 + inner);
        LineTo(dc, x0 + inner, y0);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetTextColor(dc, ink);
    RECT label = client;
    label.left = box.right + 4;
    DrawLabel(dc, Text(), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void Button::PaintPushButton(HDC dc, const RECT& client) {
    PaintBackground(dc, client, WM_CTLCOLORBTN, false);
    RECT face = client;
    const bool focused = Focused();
    form_look::Fill(dc, face, focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
    form_look::DrawFrame(dc, face,
                         pushed_ ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_BTNSHADOW));
    SetTextColor(dc, !Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                     : focused  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : GetSysColor(COLOR_BTNTEXT));
    DrawLabel(dc, Text(), face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Button::Paint(HDC dc, const RECT& client) {
    if (IsCheckBox())
        PaintCheckBox(dc, client);
    else
        PaintPushButton(dc, client);
}

std::optional<bool> Button::Checked() const {
    std::lock_guard guard(stateMutex_);
    // The type is read under the lock as well, since BM_SETSTYLE may be changing it.
    if (!IsCheckBox()) return std::nullopt;
    return check_ == BST_CHECKED;
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // The action key presses the focused button instead of ending the dialog.
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = DLGC_BUTTON;
            if (Type() == BS_DEFPUSHBUTTON) code |= DLGC_DEFPUSHBUTTON;
            if (Type() == BS_PUSHBUTTON) code |= DLGC_UNDEFPUSHBUTTON;
            if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                Click();
                return 0;
            }
            return HandleCommon(message, wParam, lParam);
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            // The type is asked first because check_ keeps its value when BM_SETSTYLE turns a
            // checked box into a push button.
            return IsCheckBox() ? check_ : BST_UNCHECKED;
        case BM_SETCHECK:
            SetCheck(static_cast<UINT>(wParam));
            return 0;
        case BM_GETSTATE:
            return static_cast<LRESULT>(check_ | (pushed_ ? BST_PUSHED : 0u) |
                                        (Focused() ? BST_FOCUS : 0u));
        case BM_SETSTATE:
            pushed_ = wParam != 0;
            Redraw();
            return 0;
        case BM_SETSTYLE: {
            const auto type = static_cast<DWORD>(wParam) & static_cast<DWORD>(BS_TYPEMASK);
            const DWORD style = (static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)) &
                                 ~static_cast<DWORD>(BS_TYPEMASK)) |
                                type;
            {
                // Only the type bits are replaced. The lock is dropped before SetWindowLongW, so
                // nothing that call sets off runs while it is held.
                std::lock_guard guard(stateMutex_);
                style_ = style;
            }
            SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style_));
            if (LOWORD(lParam) != 0) Redraw();
            return 0;
        }
        case BM_CLICK:
            Click();
            return 0;
        case WM_LBUTTONUP:
            Click();
            return 0;
        default:
            return HandleCommon(message, wParam, lParam);
    }
}

}  // namespace platform
