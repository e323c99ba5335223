// The base of every dialog class of the program. It turns a dialog into a full-screen phone
// dialog with a soft-key bar, takes over the Back key, sets the title and keeps track of the
// active dialog.
//
// Each dialog class derives from MyDialog, has one static dialog procedure and one
// process-wide current-instance pointer (set from lParam at WM_INITDIALOG, never cleared),
// and is run modally from a local object by its DoModal. Its outcome travels in a member of
// the object, never in the EndDialog value. Its procedure follows the same rules:
//   WM_INITDIALOG  store lParam into the class's pointer, then the object's initialisation,
//                  which starts with InitDialog (on FALSE: Close(hDlg, -1) and go on);
//                  return the initialisation's result.
//   WM_HOTKEY      OnBackKey: the Back key goes on to the focused control (TRUE); any
//                  other hotkey is left unhandled (FALSE).
//   WM_COMMAND     the object's command handler, then TRUE whatever the id.
//   WM_SIZE, WM_TIMER  the object's handler where the class has one, then TRUE.
//   WM_PAINT       a class that paints does its own BeginPaint/EndPaint; still FALSE.
//   UM_AUDIO_NOTIFY  in the dialogs with a sound player, its end-of-play handler; TRUE.
//   anything else  FALSE.
#pragma once

#include "windows.h"

// The window of the most recently initialised MyDialog that is still open, or the owner
// that the last Close handed back. The main window brings it to the front instead of
// itself, and dialogs started from timers take it as their owner.
extern HWND g_hwndActiveDlg;

class MyDialog {
public:
    MyDialog();
    virtual ~MyDialog();

    // Every way of leaving a dialog: hands the active dialog back to the owner, destroys
    // the soft-key bar and ends the dialog with nResult (0, or -1 after a failed
    // InitDialog).
    virtual void Close(HWND hDlg, int nResult);

    // The first thing of every WM_INITDIALOG: full screen, soft-key bar uMenuBarId (none
    // for 0) with the Back key reported to the dialog, the title, the active dialog.
    // FALSE when the shell refused the dialog or its bar; the title and the active dialog
    // are then left as they were.
    BOOL InitDialog(HWND hDlg, UINT uMenuBarId, LPCWSTR pszTitle);

    // Runs dialog template uTemplateId of the program modally over hwndOwner, with this
    // object as the procedure's creation parameter. Returns the EndDialog value, or -1 when
    // the template cannot be found or the dialog not made.
    INT_PTR RunModal(HWND hwndOwner, UINT uTemplateId, DLGPROC pfnDlgProc);

    HWND m_hwndMenuBar;  // the bar made by InitDialog; NULL when the dialog has none
    HWND m_hwndDlg;      // the dialog's own window
    HWND m_hwndParent;   // the owner at InitDialog time; NULL for the main window
};

// Runs dialog template uTemplateId of the program modally over hwndOwner with lParam as the
// creation parameter; -1 when the template cannot be found or the dialog not made. The key
// capture, which is no MyDialog, runs through it too.
INT_PTR RunDialogTemplate(HWND hwndOwner, UINT uTemplateId, DLGPROC pfnDlgProc, LPARAM lParam);

// The Back-key rule of the dialog procedures: a WM_HOTKEY that carries VK_TBACK goes on to
// the control with the focus (an edit box deletes a character) and is answered TRUE; any
// other hotkey is not handled here (FALSE).
BOOL OnBackKey(WPARAM wParam, LPARAM lParam);
