#include "dialogs/msg_dlg.h"

#include "mmsystem.h"
#include "sound/audio_library.h"
#include "sound/event_sounds.h"
#include "sound/saved_volume.h"
#include "vibrate.h"

// The first pulse of the alarm's vibration.
#define VIBRATE_PULSE_ON_MS 1000

CMsgDlg* g_pMsgDlg = NULL;

int ShowMessage(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszTitle, int nMenuBar) {
    CMsgDlg dlg;
    return dlg.DoModal(hwndOwner, pszText, pszTitle, nMenuBar);
}

int CMsgDlg::DoModal(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszTitle, int nMenuBar) {
    m_pszText = pszText;
    m_pszTitle = pszTitle;
    m_nMenuBar = nMenuBar;
    RunModal(hwndOwner, IDD_MSG, MsgDlgProc);
    return m_nResult;
}

CMsgDlg::~CMsgDlg() { ForgetSavedVolume(&m_dwOldVolume); }

BOOL CMsgDlg::OnInitDialog(HWND hDlg) {
    BOOL bShown = InitDialog(hDlg, m_nMenuBar, m_pszTitle);
    if (!bShown) Close(hDlg, -1);
    SetDlgItemTextW(hDlg, IDC_MSG_TEXT, m_pszText != NULL ? m_pszText : TEXT(""));
    // An alarm that is not on screen must not ring: nothing would stop it.
    if (IsAlarm() && bShown) {
        m_player.InitAudio(hDlg);
        // The volume the alarm's own volume mode replaces; given back when it closes.
        SaveVolume(&m_dwOldVolume);
        PlayAlarm(hDlg);
    }
    return FALSE;
}

void CMsgDlg::PlayAlarm(HWND hDlg) {
    // The volume is saved already, by the alarm's start.
    int rc = PrepareEventSound(ES_ALARM, NULL, m_szAlarmFile);
    if (rc == SOUND_MODE_VIBRATE) {
        StartPulses(hDlg);
        return;
    }
    if (rc == SOUND_FILE_VIBRATE) {
        StartPulses(hDlg);
    } else if (rc == SOUND_FILE_PATH) {
        m_player.AddPlayFile(m_szAlarmFile);
    }
    m_player.StartPlay();
}

void CMsgDlg::StartPulses(HWND hDlg) {
    Vibrate(0, NULL, TRUE, INFINITE);
    SetTimer(hDlg, IDT_ALARM_VIBRATE_OFF, VIBRATE_PULSE_ON_MS, NULL);
}

void CMsgDlg::OnSize(HWND hDlg, LPARAM lParam) {
    HWND hText = GetDlgItem(hDlg, IDC_MSG_TEXT);
    if (IsAlarm()) {
        // The alarm draws its own face.
        MoveWindow(hText, 0, 0, 0, 0, FALSE);
        ShowWindow(hText, SW_HIDE);
        return;
    }
    int cx = LOWORD(lParam) - 10, cy = HIWORD(lParam) - 10;
    MoveWindow(hText, 5, 5, cx > 0 ? cx : 0, cy > 0 ? cy : 0, TRUE);
}

void CMsgDlg::OnPaint(HWND hDlg) {
    RECT rcWindow;
    GetWindowRect(hDlg, &rcWindow);
    int cx = rcWindow.right - rcWindow.left;
    int cy = rcWindow.bottom - rcWindow.top;

    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    SYSTEMTIME st;
    GetLocalTime(&st);
    WCHAR szHeading[64];
    wsprintfW(szHeading, TEXT("个性闹钟(%02d:%02d)"), st.wHour, st.wMinute);

    // The heading's band grows with the screen.
    int nBand = cy < 250 ? 25 : (cy > 320 ? 50 : 30);
    RECT rcBand = {5, 0, cx, nBand};
    DrawTextW(hdc, szHeading, -1, &rcBand, DT_VCENTER);
    MoveToEx(hdc, 0, nBand, NULL);
    LineTo(hdc, cx, nBand);
    EndPaint(hDlg, &ps);
}

void CMsgDlg::OnTimer(HWND hDlg, UINT_PTR nTimer) {
    switch (nTimer) {
        case IDT_ALARM_VIBRATE_OFF:
            VibrateStop();
            KillTimer(hDlg, IDT_ALARM_VIBRATE_OFF);
            SetTimer(hDlg, IDT_ALARM_VIBRATE_ON, 500, NULL);
            break;
        case IDT_ALARM_VIBRATE_ON:
            Vibrate(0, NULL, TRUE, INFINITE);
            KillTimer(hDlg, IDT_ALARM_VIBRATE_ON);
            SetTimer(hDlg, IDT_ALARM_VIBRATE_OFF, 1000, NULL);
            break;
        case IDT_ALARM_REPLAY:
            m_player.AddPlayFile(m_szAlarmFile);
            m_player.StartPlay();
            KillTimer(hDlg, IDT_ALARM_REPLAY);
            break;
    }
}

void CMsgDlg::StopAlarm(HWND hDlg) {
    VibrateStop();
    m_player.StopPlay();
    RestoreVolume(&m_dwOldVolume);
    Close(hDlg, 0);
}

void CMsgDlg::OnCommand(HWND hDlg, UINT id) {
    int nSnooze;
    switch (id) {
        case IDOK:
        case IDCANCEL:
            m_nResult = id == IDOK ? 1 : 2;
            // The action key reaches the alarm as OK: it must not leave the vibrator on or
            // the alarm's volume in force.
            if (IsAlarm())
                StopAlarm(hDlg);
            else
                Close(hDlg, 0);
            return;
        case IDM_ALARM_DONE:
            nSnooze = 0;
            break;
        case IDM_SNOOZE_01:
            nSnooze = 1;
            break;
        case IDM_SNOOZE_05:
            nSnooze = 5;
            break;
        case IDM_SNOOZE_10:
            nSnooze = 10;
            break;
        case IDM_SNOOZE_30:
            nSnooze = 30;
            break;
        case IDM_SNOOZE_60:
            nSnooze = 60;
            break;
        default:
            return;
    }
    m_nResult = nSnooze;
    StopAlarm(hDlg);
}

// A message box can be open under an alarm, so each window keeps its own object and the
// procedure finds it there; before WM_INITDIALOG a window has none.
INT_PTR MsgDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_pMsgDlg = (CMsgDlg*)lParam;
        SetWindowLongW(hDlg, DWL_USER, lParam);
        return g_pMsgDlg->OnInitDialog(hDlg);
    }
    CMsgDlg* pDlg = (CMsgDlg*)GetWindowLongW(hDlg, DWL_USER);
    if (pDlg == NULL) return FALSE;
    switch (message) {
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_COMMAND:
            pDlg->OnCommand(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_SIZE:
            pDlg->OnSize(hDlg, lParam);
            return TRUE;
        case WM_PAINT:
            if (pDlg->IsAlarm()) pDlg->OnPaint(hDlg);
            return FALSE;
        case WM_TIMER:
            if (pDlg->IsAlarm()) pDlg->OnTimer(hDlg, wParam);
            return TRUE;
        case UM_AUDIO_NOTIFY:
            pDlg->m_player.OnPlayEnd(wParam, lParam, PO_ALARM, hDlg);
            return TRUE;
    }
    return FALSE;
}
