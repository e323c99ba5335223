#pragma once

#include "platform/controls/form_control.h"
#include "platform/controls/item_list.h"

namespace platform {

// The window procedure of class "ComboBox".
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A drop-down list combo box of a phone form: one line with the selected entry and an
// arrow. Left and right step through the entries in place (CBN_SELCHANGE); the action key
// opens the list full screen, and a choice there closes it (CBN_DROPDOWN, CBN_SELCHANGE
// when the choice differs, CBN_SELENDOK or CBN_SELENDCANCEL, CBN_CLOSEUP). The height a
// program gives the box is the extent of its list; the box itself keeps one line. Its
// window text is the selected entry.
class ComboBox : public FormControl {
public:
    ComboBox(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // A copy of the entries and the selection, from any thread.
    ItemList Entries() const;

private:
    int FieldHeight() const;
    void FitField();
    // Selects `at` and shows its text; with `byUser`, CBN_SELCHANGE when it changed.
    void Select(int at, bool byUser);
    void DropDown();
    void Paint(HDC dc, const RECT& client) override;

    ItemList items_;
    int listHeight_ = 0;  // the extent the program asked for
    bool dropped_ = false;
};

}  // namespace platform
