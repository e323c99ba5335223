#pragma once

#include <optional>

#include "platform/controls/form_control.h"

namespace platform {

// The window procedure of class "Button".
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A push button or a check box of a phone form. The action key presses it: a push button
// reports BN_CLICKED, an automatic check box toggles and then reports it. A check box is
// its box and text on one line; a push button its text in a frame.
class Button : public FormControl {
public:
    Button(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether a check box is checked, from any thread; nothing for a push button.
    std::optional<bool> Checked() const;

private:
    DWORD Type() const { return style_ & static_cast<DWORD>(BS_TYPEMASK); }
    bool IsCheckBox() const;
    bool IsPushButton() const;
    void Click();
    void SetCheck(UINT state);
    void Paint(HDC dc, const RECT& client) override;
    void PaintCheckBox(HDC dc, const RECT& client);
    void PaintPushButton(HDC dc, const RECT& client);

    UINT check_ = BST_UNCHECKED;
    bool pushed_ = false;
};

}  // namespace platform
