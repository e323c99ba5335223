#pragma once

#include "commctrl.h"
#include "winuser.h"

namespace platform {

// The window procedure of class "Static".
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// One static control: a text (left, centred or right, wrapped at words unless told not
// to), an icon, a bitmap, or a plain rectangle or frame. Its colours come from the parent
// through WM_CTLCOLORSTATIC.
class StaticControl {
public:
    StaticControl(HWND hwnd, const CREATESTRUCTW& create);
    ~StaticControl();
    StaticControl(const StaticControl&) = delete;
    StaticControl& operator=(const StaticControl&) = delete;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Type() const { return style_ & static_cast<DWORD>(SS_TYPEMASK); }
    bool ShowsImage() const { return Type() == SS_ICON || Type() == SS_BITMAP; }
    // An icon or bitmap of the program's resources named by the window text.
    void LoadImageNamed(LPCWSTR name);
    // Takes `image` of `type`; the control destroys it later only if `owned`.
    HANDLE SetImage(UINT type, HANDLE image, bool owned);
    void FitToImage();
    void Paint(HDC dc);
    void PaintText(HDC dc, const RECT& client);
    void PaintImage(HDC dc, const RECT& client);

    HWND hwnd_ = nullptr;
    HINSTANCE instance_ = nullptr;
    DWORD style_ = 0;
    HFONT font_ = nullptr;  // null: the system font
    HANDLE image_ = nullptr;
    UINT imageType_ = IMAGE_ICON;
    bool ownsImage_ = false;
};

}  // namespace platform
