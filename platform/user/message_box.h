#pragma once

#include <functional>

#include "winuser.h"

namespace platform {

// Called when a message box starts, with the box (a dialog of class "Dialog") and its
// MB_ type, so that the shell can give it a soft-key bar. The box ends with the first
// WM_COMMAND whose id is one of its answers (IDOK, IDCANCEL, IDYES, IDNO, IDRETRY,
// IDABORT, IDIGNORE, as the type has them).
using MessageBoxDecorator = std::function<void(HWND box, UINT type)>;
void SetMessageBoxDecorator(MessageBoxDecorator decorator);

}  // namespace platform
