// The task editor: one task slot's type, start and end times, half-hour chime, weekdays and,
// for profile tasks, the start and end profiles. It works on its own copy of the settings;
// OK writes the slot into it and saves the whole image, Cancel saves nothing. Only the
// controls that matter for the chosen type show.
#pragma once

#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "settings/context_mgr.h"
#include "windows.h"

// The year, month and day the time pickers carry; only their time is shown.
#define PICKER_YEAR 2007
#define PICKER_MONTH 5
#define PICKER_DAY 10

class COptionDlg : public MyDialog {
public:
    // Runs template IDD_OPTION over hwndOwner for task slot nSlot (0 to 11). The opener
    // reloads its settings afterwards, whatever happened.
    INT_PTR DoModal(HWND hwndOwner, int nSlot);

    BOOL OnInitDialog(HWND hDlg);
    void OnSize(HWND hDlg, LPARAM lParam);
    void OnPaint(HWND hDlg);
    void OnCommand(HWND hDlg, WPARAM wParam);
    // Shows the controls of the type selected, with their labels; no selection changes
    // nothing.
    void ShowModeControls(HWND hDlg);
    void OnOK(HWND hDlg);

    // Places the controls for the screen class in a client area of lParam's size; FALSE on
    // a screen the editor has no layout for. Needs no object: it also serves the sizes of
    // the creation.
    static BOOL PlaceControls(HWND hDlg, LPARAM lParam);

    int m_nSlot = 0;
    BYTE m_bScreenWarned = 0;  // the unsupported-screen message was shown
    CContextMgr m_ctx;         // this editor's image of the settings
};

INT_PTR OptionDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running task editor, set at WM_INITDIALOG and never cleared.
extern COptionDlg* g_pOptionDlg;
