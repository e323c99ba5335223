#pragma once

#include "commctrl.h"
#include "platform/controls/form_control.h"

namespace platform {

// The window procedure of class "msctls_updown32".
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// An up-down control. With UDS_ARROWKEYS it takes over the arrow keys of its buddy
// (left and right when horizontal); with a list box as buddy each step moves the list's
// selection, wrapping with UDS_WRAP, and tells the list's parent (LBN_SELCHANGE); with
// another buddy it steps its position in its range and, with UDS_SETBUDDYINT, writes it
// into the buddy's text. With UDS_EXPANDABLE the action key on the buddy opens the list
// full screen, titled with this control's window text. On the phone its arrows are drawn
// inside the buddy, so it takes no room of its own beside it.
class UpDown : public FormControl {
public:
    UpDown(HWND hwnd, const CREATESTRUCTW& create);
    ~UpDown() override;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // What the buddy's subclass hands over: a key on the buddy; true when taken.
    bool BuddyKey(UINT vk);
    bool WantsKey(UINT vk) const;
    HWND buddy() const { return buddy_; }

private:
    HWND SetBuddy(HWND buddy);
    void Align();
    void Step(int delta);
    void Expand();
    bool BuddyIsList() const;
    void SetPos(int pos);
    // Selects entry `at` of the list buddy and tells the list's parent.
    void SelectInList(int at);
    void Paint(HDC, const RECT&) override {}

    HWND buddy_ = nullptr;
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
};

}  // namespace platform
