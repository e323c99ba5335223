// The phone's shell: full-screen dialogs, soft-key bars and their menus, the Back key.
#pragma once

#include "wintypes.h"
#include "winuser.h"

// SHInitDialog
#define SHIDIM_FLAGS 0x0001u

#define SHIDIF_DONEBUTTON 0x0001u
#define SHIDIF_SIZEDLG 0x0002u
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004u
#define SHIDIF_SIPDOWN 0x0008u
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010u
#define SHIDIF_EMPTYMENU 0x0020u
#define SHIDIF_WANTSCROLLBAR 0x0040u

struct SHINITDLGINFO {
    DWORD dwMask = 0;
    HWND hDlg = nullptr;
    DWORD dwFlags = 0;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// Places the dialog as its flags say: SHIDIF_SIZEDLGFULLSCREEN and SHIDIF_SIZEDLG fill the
// screen between the title bar and the soft-key bar, SHIDIF_FULLSCREENNOMENUBAR down to the
// bottom edge. The dialog's caption moves to the shell's title bar.
BOOL SHInitDialog(PSHINITDLGINFO pshidi);

// SHCreateMenuBar
#define SHCMBF_EMPTYBAR 0x0001u
#define SHCMBF_HIDDEN 0x0002u
#define SHCMBF_HIDESIPBUTTON 0x0004u
#define SHCMBF_COLORBK 0x0008u
#define SHCMBF_HMENU 0x0010u

// cbSize is 36 on the phone, which has 32-bit handles; the size of this structure here is
// accepted as well.
struct SHMENUBARINFO {
    DWORD cbSize = 0;
    HWND hwndParent = nullptr;
    DWORD dwFlags = 0;
    UINT nToolBarId = 0;  // the RCDATA bar, and the menu it names
    HINSTANCE hInstRes = nullptr;
    int nBmpId = 0;
    int cBmpImages = 0;
    HWND hwndMB = nullptr;  // out: the bar's window
    COLORREF clrBk = 0;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

#define SHMENUBARINFO_PHONE_SIZE 36u

// Creates the soft-key bar of hwndParent from the bar resource nToolBarId (and the menu
// resource it names) of hInstRes. The bar belongs to its parent: it shows while its parent
// is the window in front, and goes when the parent is destroyed.
BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi);
// The bar of a window, or NULL.
HWND SHFindMenuBar(HWND hwnd);

// Messages to a bar.
// wParam the key (VK_TBACK, VK_TSOFT1, VK_TSOFT2), lParam MAKELPARAM(mask, values) of the
// SHMBOF_ flags. Returns TRUE when the key can be overridden.
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)

// The bar does not perform the key's own action.
#define SHMBOF_NODEFAULT 0x00000001u
// The bar tells its parent: WM_HOTKEY with the key code in the high word of lParam and
// MOD_KEYUP in the low word for the release.
#define SHMBOF_NOTIFY 0x00000002u

// Passes a key the bar reported (WM_HOTKEY for VK_TBACK) on to the window with the focus:
// an edit box deletes the character before its caret.
void SHSendBackToFocusWindow(UINT uMsg, WPARAM wp, LPARAM lp);

// ExitWindowsEx: the phone restarts (EWX_REBOOT) or turns off (EWX_POWEROFF; EWX_SHUTDOWN
// turns it off too). EWX_FORCE may be added and changes nothing. The call returns TRUE and
// the phone goes down afterwards: its programs end, and a restart boots it again.
#define EWX_LOGOFF 0u
#define EWX_SHUTDOWN 1u
#define EWX_REBOOT 2u
#define EWX_FORCE 4u
#define EWX_POWEROFF 8u
BOOL ExitWindowsEx(UINT uFlags, DWORD dwReserved);
