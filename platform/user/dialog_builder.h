#pragma once

#include "winuser.h"

namespace platform {

// Makes a dialog from its template: the window of class "Dialog" (hidden), the template's
// font, its controls in tab order (each told its font with WM_SETFONT), then
// WM_INITDIALOG, and the focus on the first tab stop when the procedure returns TRUE.
// `visible` tells whether the template asks for WS_VISIBLE; the caller shows it. Null
// when a control cannot be made (unless DS_NOFAILCREATE) or the template is unusable.
HWND BuildDialog(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND parent, DLGPROC proc,
                 LPARAM param, bool modal, bool& visible);

// The average character width and the height of a font, which a dialog unit is a
// quarter and an eighth of.
POINT BaseUnitsOf(HFONT font);

}  // namespace platform
