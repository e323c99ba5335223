/*
 * Runs the editor for one event sound, from filling its lists to storing the choice. DoModal fixes
 * the category, WM_INITDIALOG ties the object to the window, and later messages find the object
 * through that window. A change of file only arms a timer; its tick calls Preview, which plays the
 * file or starts a vibration that a second timer ends. Volume and file each have two alternative
 * controls, a combo box or a list box with a spinner, and the code must address the kind in use.
 * OnOK puts the mode into m_ctx and the file name straight into the settings key, then saves
 * m_ctx.
 */
#include "dialogs/vol_dlg.h"

#include "app/app_helpers.h"
#include "commctrl.h"
#include "dialogs/screen_refusal.h"
#include "dialogs/selector.h"
#include "dialogs/sound_files.h"
#include "dialogs/volume_bar.h"
#include "mmsystem.h"
#include "settings/reg_helpers.h"
#include "sound/audio_library.h"
#include "sound/event_sounds.h"
#include "sound/volume_mode.h"
#include "vibrate.h"

CVolDlg* g_pVolDlg = NULL;

#define TITLE_VOL TEXT("声音编辑 ")

// What the editor shows and stores for each event sound, in the order of ES_ALARM to
// ES_COUNT.
struct SOUNDCATEGORY {
    LPCWSTR pszVolumeLabel;
    LPCWSTR pszSoundLabel;
    LPCWSTR pszHint;
    LPCWSTR pszValue;    // the sound-file value in the settings key
    LPCWSTR pszDefault;  // what the list looks for when the value was never stored
};

#define HINT_REPORT \
    TEXT("音量->振动:\n表示前奏和报时变成2秒振动\n前奏声音->振动:\n表示只有前奏音变成2秒振动")

// Indexed directly by m_nSound. An event sound added without a row here would get NULL pointers
// for its texts and value name. Renaming a pszValue leaves choices stored under the old name
// unread.
static const SOUNDCATEGORY SoundCategories[EVENT_SOUND_COUNT] = {
    {TEXT("闹钟音量："), TEXT("闹钟声音："), TEXT("音量->振动:长时间振动\n声音->振动:长时间振动"),
     TEXT("AudioAlarm"), TEXT("ReSound\\Alarm.wav")},
    {TEXT("整点音量："), TEXT("整点前奏声音："), HINT_REPORT, TEXT("AudioReport"),
     TEXT("ReSound\\Report.wav")},
    {TEXT("半点音量："), TEXT("半点声音："), TEXT("音量->振动:1秒振动\n声音->振动:1秒振动"),
     TEXT("AudioHalf"), TEXT("ReSound\\Remind.wav")},
    {TEXT("报时音量："), TEXT("报时前奏声音："), HINT_REPORT, TEXT("AudioOrlivan"),
     TEXT("ReSound\\Orlivan.wav")},
    {TEXT("倒计时音量："), TEXT("倒计时声音："),
     TEXT("音量->振动:2秒振动\n声音->振动:2秒振动\n此声音在出现倒计时对话框时播放"),
     TEXT("AudioCount"), TEXT("ReSound\\Count.wav")},
};

// The drop-down lists on newer systems and on a PocketPC; the spinners on the older phone.
static BOOL UsesCombos() { return GetOsMajorVersion() > 4 || IsPocketPC(); }

// Picks the volume control in use. The selector calls must be given the matching UsesCombos
// result, because combo boxes and list boxes answer different messages.
static HWND VolumeList(HWND hDlg) {
    return GetDlgItem(hDlg, UsesCombos() ? IDC_VOL_COMBO : IDC_VOL_LIST);
}

static HWND FileList(HWND hDlg) {
    return GetDlgItem(hDlg, UsesCombos() ? IDC_SOUND_COMBO : IDC_SOUND_LIST);
}

// Returns a pointer into ctx, so OnInitDialog reads and OnOK writes through the same mapping. The
// default branch serves ES_COUNT; DoModal has already turned away numbers outside the table.
static DWORD* VolumeMember(CContextMgr& ctx, int nSound) {
    switch (nSound) {
        case ES_ALARM:
            return &ctx.m_dwVolumeAlarm;
        case ES_REPORT:
            return &ctx.m_dwVolumeReport;
        case ES_HALF:
            return &ctx.m_dwVolumeHalf;
        case ES_ORLIVAN:
            return &ctx.m_dwVolumeOrlivan;
        default:
            return &ctx.m_dwVolumeCount;
    }
}

INT_PTR CVolDlg::DoModal(HWND hwndOwner, int nSound) {
    // Refused before any window exists, since m_nSound later indexes SoundCategories unchecked.
    if (nSound < 0 || nSound >= EVENT_SOUND_COUNT) return -1;
    // Must be set before RunModal, which does not return until the dialog has closed; OnInitDialog
    // already needs it.
    m_nSound = nSound;
    return RunModal(hwndOwner, IDD_VOL, VolDlgProc);
}

BOOL CVolDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, IDR_EDIT_BAR, TITLE_VOL)) Close(hDlg, -1);
    // The player is given this window, and VolDlgProc passes UM_AUDIO_NOTIFY on to m_player.
    m_player.InitAudio(hDlg);

    BOOL bCombo = UsesCombos();
    HWND hVolume = VolumeList(hDlg);
    HWND hFiles = FileList(hDlg);
    // The position in the list is the stored mode itself: picking the third entry stores 2. The
    // entries must therefore stay in VolumeMode order, and the control must not sort them.
    for (int i = 0; i < VOLUME_MODE_COUNT; i++)
        SelectorAdd(hVolume, bCombo, VolumeMode[i].pszLabel);
    if (hFiles != NULL) AddSoundFiles(hFiles, bCombo ? CB_ADDSTRING : LB_ADDSTRING);

    const SOUNDCATEGORY& sc = SoundCategories[m_nSound];
    SetDlgItemTextW(hDlg, IDC_VOL_LABEL, sc.pszVolumeLabel);
    SetDlgItemTextW(hDlg, IDC_SOUND_LABEL, sc.pszSoundLabel);
    SetDlgItemTextW(hDlg, IDC_VOL_HINT, sc.pszHint);

    // The first entry that begins with the stored value, case ignored; "无" is tried last.
    WCHAR szValue[REG_STRING_CHARS];
    HKEY hKey = OpenSettingsKey();
    RegGetString(hKey, sc.pszValue, szValue, sc.pszDefault);
    if (hKey != NULL) RegCloseKey(hKey);
    // An empty value plays the default, and would begin every entry: it looks for the
    // default too.
    if (szValue[0] == 0) lstrcpyW(szValue, sc.pszDefault);
    // A stored file that is no longer listed falls back to the first entry, and OK then stores
    // that entry in its place.
    int nFile = SelectorFind(hFiles, bCombo, 0, szValue);
    SelectorSetSel(hFiles, bCombo, nFile >= 0 ? nFile : 0);

    // A stored mode past the list leaves it without a selection; OnOK then keeps it.
    SelectorSetSel(hVolume, bCombo, (int)*VolumeMember(m_ctx, m_nSound));

    // Having set the focus itself, the function returns FALSE; TRUE would let the dialog manager
    // move the focus to its own first control.
    SetFocus(hVolume);
    return FALSE;
}

// Moves both kinds of control whichever is in use, then swaps their visibility if the list boxes
// are needed. It can run many times, as each WM_SIZE comes here, and touches no member because it
// may run before the object is known.
BOOL CVolDlg::PlaceControls(HWND hDlg, LPARAM lParam) {
    int w = LOWORD(lParam);
    int h = HIWORD(lParam);
    int nClass = GetScreenClass();
    if (nClass == SCREEN_CLASS_176X220 || nClass == SCREEN_CLASS_240X320) {
        // One below the other, 10 pixels in from each side.
        BOOL bSmall = nClass == SCREEN_CLASS_176X220;
        int cx = w - 20;
        int yFiles = bSmall ? 68 : 98;
        int yVolume = bSmall ? 28 : 38;
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_LABEL), 10, 10, cx, bSmall ? 16 : 20, FALSE);
        // A drop-down combo box's height includes its opened list, so this lets the list reach the
        // bottom of the client area: with h 268 and yVolume 38 it gets 230. The list box below is
        // one line high instead.
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_COMBO), 10, yVolume, cx, h - yVolume, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_LIST), 10, yVolume, cx, bSmall ? 20 : 24, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_LABEL), 10, bSmall ? 50 : 70, cx, bSmall ? 16 : 20,
                   FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_COMBO), 10, yFiles, cx, h - yFiles, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_LIST), 10, yFiles, cx, bSmall ? 20 : 24, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_HINT), 10, bSmall ? 90 : 140, cx, bSmall ? 60 : 100,
                   FALSE);
    } else if (nClass == SCREEN_CLASS_320X240) {
        // The labels stand left of their lists.
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_LABEL), 5, 7, 85, 20, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_LABEL), 5, 39, 85, 20, FALSE);
        // With w 320 the list is 220 wide and runs from 95 to 315, which leaves 5 pixels at the
        // right and 5 after the label, which ends at 90.
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_COMBO), 95, 5, w - 100, h - 5, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_LIST), 95, 5, w - 100, 24, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_COMBO), 95, 37, w - 100, h - 37, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_SOUND_LIST), 95, 37, w - 100, 24, FALSE);
        MoveWindow(GetDlgItem(hDlg, IDC_VOL_HINT), 5, 71, w - 20, 80, FALSE);
    } else {
        // No control has been moved or shown at this point.
        return FALSE;
    }
    if (!UsesCombos()) {
        ShowWindow(GetDlgItem(hDlg, IDC_VOL_COMBO), SW_HIDE);
        ShowWindow(GetDlgItem(hDlg, IDC_SOUND_COMBO), SW_HIDE);
        ShowWindow(GetDlgItem(hDlg, IDC_VOL_LIST), SW_SHOW);
        ShowWindow(GetDlgItem(hDlg, IDC_SOUND_LIST), SW_SHOW);
        ShowWindow(GetDlgItem(hDlg, IDC_VOL_SPIN), SW_SHOW);
        ShowWindow(GetDlgItem(hDlg, IDC_SOUND_SPIN), SW_SHOW);
        // The buddy is set after its list has been moved, because an up-down control with an
        // alignment style places itself beside the buddy at that moment.
        SendDlgItemMessageW(hDlg, IDC_VOL_SPIN, UDM_SETBUDDY,
                            (WPARAM)GetDlgItem(hDlg, IDC_VOL_LIST), 0);
        SendDlgItemMessageW(hDlg, IDC_SOUND_SPIN, UDM_SETBUDDY,
                            (WPARAM)GetDlgItem(hDlg, IDC_SOUND_LIST), 0);
    }
    return TRUE;
}

void CVolDlg::OnSize(HWND hDlg, LPARAM lParam) {
    if (!PlaceControls(hDlg, lParam)) RefuseScreen(hDlg, &m_bScreenWarned);
}

void CVolDlg::OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    RECT rc;
    // Screen coordinates, so only the differences are used. The volume is read while painting, so
    // the bar is as recent as the last WM_PAINT.
    GetWindowRect(hDlg, &rc);
    PaintVolumeBar(hdc, rc.right - rc.left, rc.bottom - rc.top);
    EndPaint(hDlg, &ps);
}

// Acts on the entry selected when the timer fires. A result that is neither a vibration nor a path
// does nothing.
void CVolDlg::Preview(HWND hDlg) {
    WCHAR szFile[MAX_PATH];
    SelectorGetText(FileList(hDlg), UsesCombos(), SelectorGetSel(FileList(hDlg), UsesCombos()),
                    szFile);
    int rc = GetSoundFile(szFile, NULL);
    if (rc == SOUND_FILE_VIBRATE) {
        // INFINITE never ends by itself; the timer set next is what stops it. Any path that kills
        // that timer must call VibrateStop too, as OnOK, OnCancel and OnCommand do.
        Vibrate(0, NULL, TRUE, INFINITE);
        SetTimer(hDlg, IDT_VIBRATE_END, VIBRATE_PREVIEW_MS, NULL);
    } else if (rc == SOUND_FILE_PATH) {
        m_player.AddPlayFile(szFile);
        m_player.StartPlay();
    }
}

// WM_TIMER repeats until its timer is killed, so each branch kills its own to make it fire once.
// Otherwise the preview would start again every second.
void CVolDlg::OnTimer(HWND hDlg, UINT_PTR nTimer) {
    if (nTimer == IDT_VIBRATE_END) {
        VibrateStop();
        KillTimer(hDlg, IDT_VIBRATE_END);
    } else if (nTimer == IDT_PREVIEW) {
        KillTimer(hDlg, IDT_PREVIEW);
        Preview(hDlg);
    }
}

void CVolDlg::OnOK(HWND hDlg) {
    // Stopped first, so that no preview starts during the close and no vibration outlasts the
    // dialog.
    KillTimer(hDlg, IDT_PREVIEW);
    KillTimer(hDlg, IDT_VIBRATE_END);
    VibrateStop();
    BOOL bCombo = UsesCombos();
    // A list without a selection keeps the stored mode it could not show.
    int nVolume = SelectorGetSel(VolumeList(hDlg), bCombo);
    if (nVolume >= 0) *VolumeMember(m_ctx, m_nSound) = (DWORD)nVolume;
    HWND hFiles = FileList(hDlg);
    WCHAR szFile[MAX_PATH];
    SelectorGetText(hFiles, bCombo, SelectorGetSel(hFiles, bCombo), szFile);
    // An empty text leaves the stored file name as it was.
    if (szFile[0] != 0) {
        HKEY hKey = OpenSettingsKey();
        RegSetString(hKey, SoundCategories[m_nSound].pszValue, szFile);
        if (hKey != NULL) RegCloseKey(hKey);
    }
    // The new mode was so far only in m_ctx; the file name is already in the settings key.
    m_ctx.Save();
    Close(hDlg, 0);
}

// Choices live only in the controls until OK, so there is nothing to undo here.
void CVolDlg::OnCancel(HWND hDlg) {
    KillTimer(hDlg, IDT_PREVIEW);
    KillTimer(hDlg, IDT_VIBRATE_END);
    VibrateStop();
    // A NULL sound name stops whatever PlaySoundW is still playing.
    PlaySoundW(NULL, NULL, 0);
    Close(hDlg, 0);
}

void CVolDlg::OnCommand(HWND hDlg, WPARAM wParam) {
    UINT nId = LOWORD(wParam);
    // LBN_SELCHANGE has the same value, 1, as CBN_SELCHANGE, so one test serves both kinds of
    // list. A change of volume mode starts no preview.
    if (HIWORD(wParam) == CBN_SELCHANGE && (nId == IDC_SOUND_COMBO || nId == IDC_SOUND_LIST)) {
        // Each change starts the quiet second again: only the file the user stops on plays.
        KillTimer(hDlg, IDT_PREVIEW);
        KillTimer(hDlg, IDT_VIBRATE_END);
        VibrateStop();
        m_player.StopPlay();
        SetTimer(hDlg, IDT_PREVIEW, PREVIEW_DELAY_MS, NULL);
        return;
    }
    // Compares all of wParam, so the high word must be 0, as it is for a button click or a menu
    // choice.
    if (wParam == IDOK)
        OnOK(hDlg);
    else if (wParam == IDCANCEL)
        OnCancel(hDlg);
}

INT_PTR VolDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The window keeps its own object, so that an editor never acts for a former one.
        SetWindowLongW(hDlg, DWL_USER, lParam);
        g_pVolDlg = (CVolDlg*)lParam;
        return g_pVolDlg->OnInitDialog(hDlg);
    }
    // Still NULL until WM_INITDIALOG has stored the object, and some messages arrive earlier.
    CVolDlg* pDlg = (CVolDlg*)GetWindowLongW(hDlg, DWL_USER);
    if (message == WM_SIZE) {
        // Before WM_INITDIALOG a size only places the controls.
        if (pDlg != NULL)
            pDlg->OnSize(hDlg, lParam);
        else
            CVolDlg::PlaceControls(hDlg, lParam);
        return TRUE;
    }
    if (pDlg == NULL) return FALSE;
    switch (message) {
        case WM_PAINT:
            pDlg->OnPaint(hDlg);
            // FALSE lets default handling follow; EndPaint has already validated the window, so
            // that draws nothing over the bar.
            return FALSE;
        case WM_COMMAND:
            pDlg->OnCommand(hDlg, wParam);
            return TRUE;
        case WM_TIMER:
            pDlg->OnTimer(hDlg, wParam);
            return TRUE;
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case UM_AUDIO_NOTIFY:
            pDlg->m_player.OnPlayEnd(wParam, lParam, PO_SOUNDEDIT, NULL);
            return TRUE;
    }
    return FALSE;
}
