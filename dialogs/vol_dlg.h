// The sound editor: the volume mode and the sound file of one of the five event sounds
// (sound/event_sounds.h). Changing the file previews it a second later through the
// editor's own player; the bar at the bottom shows the system volume. OK stores both
// choices, Cancel nothing.
#pragma once

#include "app/main_dlg.h"
#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "settings/context_mgr.h"
#include "windows.h"

// How long a "振动" preview vibrates.
#define VIBRATE_PREVIEW_MS 2000
// The quiet time after a change of file before its preview.
#define PREVIEW_DELAY_MS 1000

class CVolDlg : public MyDialog {
public:
    // Runs template IDD_VOL over hwndOwner for sound category nSound (ES_ALARM to
    // ES_COUNT). The opener reloads its settings afterwards, whatever happened.
    INT_PTR DoModal(HWND hwndOwner, int nSound);

    BOOL OnInitDialog(HWND hDlg);
    void OnSize(HWND hDlg, LPARAM lParam);
    void OnPaint(HWND hDlg);
    void OnTimer(HWND hDlg, UINT_PTR nTimer);
    void OnCommand(HWND hDlg, WPARAM wParam);
    void OnOK(HWND hDlg);
    void OnCancel(HWND hDlg);
    // The preview of the file selected: its sound, a vibration, or nothing for "无".
    void Preview(HWND hDlg);

    // Places the controls for the screen class in a client area of lParam's size; FALSE on
    // a screen the editor has no layout for. Needs no object: it also serves the sizes of
    // the creation.
    static BOOL PlaceControls(HWND hDlg, LPARAM lParam);

    int m_nSound = 0;
    BYTE m_bScreenWarned = 0;  // the unsupported-screen message was shown
    CContextMgr m_ctx;         // this editor's image of the settings
    CMainDlg m_player;         // the preview's own player, PO_SOUNDEDIT
};

INT_PTR VolDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running sound editor, set at WM_INITDIALOG and never cleared.
extern CVolDlg* g_pVolDlg;
