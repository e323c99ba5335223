#pragma once

#include <string>

#include "platform/controls/form_control.h"

namespace platform {

// The window procedure of class "Edit".
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A single-line edit box of a phone form: the keypad types characters at the caret (only
// digits with ES_NUMBER), Back (a VK_BACK character) deletes the one before the caret,
// left and right move the caret. The text is the window text. Typing replaces a
// selection; a dialog selects the whole text when the box gets the focus by key, so a
// typed number replaces the old one. With ES_AUTOHSCROLL the text scrolls to keep the
// caret in view; without it no character is taken that would not fit.
class EditBox : public FormControl {
public:
    EditBox(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void TypeChar(char16_t c);
    void DeleteBack();
    // Puts `replacement` in place of the selection and tells the parent, unless the text
    // would be too long (or, without ES_AUTOHSCROLL, too wide).
    bool Replace(const std::u16string& replacement, bool byUser);
    void SetSelection(long start, long end);
    void StoreText(const std::u16string& text);
    int TextWidth(HDC dc, const std::u16string& text) const;
    RECT TextArea(const RECT& client) const;
    void Paint(HDC dc, const RECT& client) override;

    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;  // the caret
    std::size_t limit_ = 30000;
    int scroll_ = 0;  // pixels of the text left of the visible area
    bool modified_ = false;
};

}  // namespace platform
