#pragma once

#include "winuser.h"

namespace platform {

// The text of a message box: word-wrapped in the font it is given with WM_SETFONT.
LRESULT MessageBoxTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
