#pragma once

#include "platform/controls/form_control.h"
#include "platform/controls/item_list.h"

namespace platform {

// The window procedure of class "ListBox".
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A list box of a phone form, single selection. A box one row high is the Smartphone
// spinner: the selected entry on one line, with arrows at both ends while it has the
// focus; left and right step through the entries (an up-down buddy adds the wrap and the
// full-screen list). A taller box shows its rows, scrolled to keep the selection in view,
// and up and down move the selection too. LBN_SELCHANGE (with LBS_NOTIFY) reports what
// the user changed, never what a message did.
class ListBox : public FormControl {
public:
    ListBox(HWND hwnd, const CREATESTRUCTW& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // A copy of the entries and the selection, from any thread.
    ItemList Entries() const;

private:
    int RowHeight() const;
    int VisibleRows() const;
    bool IsSpinner() const { return VisibleRows() < 2; }
    void MoveSelection(int to);
    void KeepInView();
    void Paint(HDC dc, const RECT& client) override;
    void PaintSpinner(HDC dc, const RECT& client);
    void PaintRows(HDC dc, const RECT& client);

    ItemList items_;
    int top_ = 0;                // the first row shown
    mutable int rowHeight_ = 0;  // of the font; 0 until measured
};

}  // namespace platform
