// Menus and soft-key bars as the program's resources hold them: what LockResource returns for
// RT_MENU and for the RT_RCDATA bar that SHCreateMenuBar reads. Built at compile time from the
// readable files under resources/.
#pragma once

#include <cstring>

#include "wintypes.h"

// MENUITEMTEMPLATE::fFlags. The bits have the values of the matching MF_ flags, so the shell
// can hand them to the menu functions as they are.
#define MTF_GRAYED 0x0001u
#define MTF_CHECKED 0x0008u
#define MTF_POPUP 0x0010u
#define MTF_SEPARATOR 0x0800u

// One entry of a menu: a command, a separator, or a pop-up with entries of its own.
struct MENUITEMTEMPLATE {
    WORD fFlags = 0;
    WORD wID = 0;            // the command sent as WM_COMMAND; 0 for pop-ups and separators
    LPCWSTR text = nullptr;  // nullptr for a separator
    const MENUITEMTEMPLATE* items = nullptr;  // a pop-up's entries
    WORD cItems = 0;
};

// A menu resource: its top-level entries. A soft-key bar's key opens the pop-up standing at
// its sub-menu index among these entries.
struct MENUTEMPLATE {
    const MENUITEMTEMPLATE* items = nullptr;
    WORD cItems = 0;
};

// A soft-key bar (RT_RCDATA of the bar's number) is a sequence of 16-bit words, laid out as
// the platform documents it: a MENUBARTEMPLATE, then cButtons MENUBARBUTTONs. Both are words
// only, so the resource is exactly that sequence; SizeofResource gives its bytes.
struct MENUBARTEMPLATE {
    WORD idMenu = 0;    // the menu resource whose pop-ups the keys open
    WORD cButtons = 0;  // number of keys, the left soft key first
};

#define MENUBAR_NOIMAGE 0xFFFEu     // MENUBARBUTTON::iImage: a key with text only
#define MENUBAR_NOSUBMENU 0xFFFFu   // MENUBARBUTTON::iSubMenu: a key without a pop-up
#define MENUBAR_STATE_ENABLED 4u    // MENUBARBUTTON::fsState
#define MENUBAR_STYLE_PLAIN 16u     // MENUBARBUTTON::fsStyle: a key that sends its command
#define MENUBAR_STYLE_DROPDOWN 24u  // a key that opens its pop-up

struct MENUBARBUTTON {
    WORD iImage = MENUBAR_NOIMAGE;
    WORD idCommand = 0;
    WORD fsState = MENUBAR_STATE_ENABLED;
    WORD fsStyle = MENUBAR_STYLE_PLAIN;
    WORD idsString = 0;   // string-table id of the key's text
    WORD idsString2 = 0;  // second string id, usually 0
    WORD iSubMenu = MENUBAR_NOSUBMENU;
};

static_assert(sizeof(MENUBARTEMPLATE) == 2 * sizeof(WORD));
static_assert(sizeof(MENUBARBUTTON) == 7 * sizeof(WORD));

// Key `index` of a bar resource of `size` bytes; false when the resource is too short for
// it. The words are copied out, so the resource needs no particular alignment.
inline BOOL GetMenuBarButton(LPCVOID bar, DWORD size, UINT index, MENUBARBUTTON* button) {
    const std::size_t offset = sizeof(MENUBARTEMPLATE) + std::size_t{index} * sizeof(MENUBARBUTTON);
    if (bar == nullptr || button == nullptr || offset + sizeof(MENUBARBUTTON) > size) return FALSE;
    std::memcpy(button, static_cast<const BYTE*>(bar) + offset, sizeof(MENUBARBUTTON));
    return TRUE;
}
