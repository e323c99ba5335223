// The dialog template as the program's resources hold it: what LockResource returns for an
// RT_DIALOG resource and what DialogBoxIndirectParamW reads. The layout is this platform's
// own: plain records with pointers to their texts and controls, built at compile time from
// the readable templates under resources/.
#pragma once

#include "wintypes.h"

// One control of a dialog. Positions and sizes are in dialog units of the dialog's font.
struct DLGITEMTEMPLATE {
    DWORD style = 0;  // WS_CHILD, WS_VISIBLE and the control class's own styles
    DWORD dwExtendedStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    WORD id = 0;                    // 0xFFFF for a control nobody addresses
    LPCWSTR windowClass = nullptr;  // "Static", "Button", "SysListView32", ...
    LPCWSTR title = nullptr;        // the initial window text; nullptr when none
    WORD titleResource = 0;         // not 0: the text names this resource instead
                                    // (the icon or bitmap of a static control)
};

// A dialog: its frame, its font and its controls in tab order.
struct DLGTEMPLATE {
    DWORD style = 0;  // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_* ...
    DWORD dwExtendedStyle = 0;
    short x = 0;  // dialog units
    short y = 0;
    short cx = 0;
    short cy = 0;
    LPCWSTR caption = nullptr;   // nullptr when the template carries no title
    WORD pointSize = 0;          // 0 with no typeface: the system font
    LPCWSTR typeface = nullptr;  // "System", ...
    const DLGITEMTEMPLATE* items = nullptr;
    WORD cdit = 0;  // number of items
};

using LPDLGTEMPLATEW = const DLGTEMPLATE*;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEW;
