#include "app/main_dlg.h"

#include "app/app_helpers.h"
#include "app/window_titles.h"
#include "aygshell.h"
#include "dialogs/about_dlg.h"
#include "dialogs/main_lists.h"
#include "dialogs/msg_dlg.h"
#include "dialogs/option_dlg.h"
#include "dialogs/set_dlg.h"
#include "dialogs/sys_info_dlg.h"
#include "dialogs/vol_dlg.h"
#include "mmsystem.h"
#include "settings/reg_helpers.h"
#include "sound/audio_library.h"
#include "sound/event_sounds.h"
#include "sound/saved_volume.h"
#include "tray/announce_key.h"
#include "tray/double_press.h"
#include "tray/tray_clock.h"
#include "vibrate.h"

// How long each of the main window's events vibrates in place of its sound.
#define VIBRATE_REPORT_MS 2000
#define VIBRATE_HALF_MS 1000
#define VIBRATE_ANNOUNCE_MS 2000
#define VIBRATE_ANNOUNCE_PRELUDE_MS 500

CMainDlg* g_pMainDlg = NULL;

CMainDlg::CMainDlg()
    : m_hwndMain(FindWindowW(DIALOG_CLASS, TITLE_MAIN)),
      m_hIconHour(NULL),
      m_hIconMinute(NULL),
      m_bTrayAdded(0),
      m_bStartHidden(0),
      m_bHotKeyPending(0),
      m_uTimerEvent(0),
      m_bSoundList(0),
      m_hwndMenuMain(NULL),
      m_hwndMenuSound(NULL) {
    m_nidHour.uID = IDN_TRAY_HOUR;
    m_nidMinute.uID = IDN_TRAY_MINUTE;
}

// A soft-key bar of the main window itself: the dialog makes its own two bars, outside
// InitDialog, and switches between them.
static HWND CreateBar(HWND hDlg, UINT uBarId) {
    SHMENUBARINFO mbi = {0};
    mbi.cbSize = SHMENUBARINFO_PHONE_SIZE;
    mbi.hwndParent = hDlg;
    mbi.nToolBarId = uBarId;
    mbi.hInstRes = g_hInstance;
    if (!SHCreateMenuBar(&mbi)) return NULL;
    return mbi.hwndMB;
}

BOOL CMainDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, 0, TITLE_MAIN)) Close(hDlg, -1);

    m_hwndMenuSound = CreateBar(hDlg, IDR_SOUND_BAR);
    if (m_hwndMenuSound == NULL) return FALSE;
    m_hwndMenuMain = CreateBar(hDlg, IDR_MAIN_BAR);
    if (m_hwndMenuMain == NULL) return FALSE;
    ShowWindow(m_hwndMenuMain, SW_SHOW);
    ShowWindow(m_hwndMenuSound, SW_HIDE);

    // Only the main window reports a missing audio library; it runs on without sound.
    if (InitAudio(hDlg) == AUDIO_NO_LIBRARY) {
        ShowMessage(hDlg, TEXT("请先安装AudioDll.dll，否则声音将不正常！"),
                    TEXT("找不到AudioDll.dll"), IDR_MSG_BAR_OK);
    }

    if (lstrcmpW(g_szCmdLine, TEXT("Hide")) == 0) {
        m_bStartHidden = 1;
    } else {
        DWORD dwState = 0;
        HKEY hKey = OpenSettingsKey();
        RegGetDword(hKey, TEXT("State"), &dwState, 0);
        if (hKey != NULL) RegCloseKey(hKey);
        if (dwState != 0) PlayOpeningAnimation(hDlg);
    }

    SetTimer(hDlg, IDT_STARTUP, 1000, NULL);

    FillTaskList(hDlg, m_ctx);
    m_bSoundList = 0;

    RefreshTray(hDlg);
    // A failure here is silent: the key stays off until it is taken successfully.
    RegisterAnnounceKey(0);
    RegisterAnnounceKey(1);
    return FALSE;
}

void CMainDlg::PlayOpeningAnimation(HWND hDlg) {
    RECT rc;
    GetClientRect(hDlg, &rc);
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    int n = cy / 6;
    // No pause between the steps: the repaint sets the pace.
    for (int k = 0; k < n; k++) {
        HRGN hRgn = CreateRectRgn(cx / 2 - 3 * k, cy / 2 - 3 * k, cx / 2 + 3 * k, cy / 2 + 3 * k);
        SetWindowRgn(hDlg, hRgn, TRUE);
        ShowWindow(hDlg, SW_SHOWNORMAL);
        UpdateWindow(hDlg);
    }
    SetWindowRgn(hDlg, CreateRectRgn(0, 0, cx, cy), TRUE);
    ShowWindow(hDlg, SW_SHOWNORMAL);
    UpdateWindow(hDlg);
}

void CMainDlg::StartHeartbeat() {
    // When the capabilities cannot be read, the finest resolution is asked for all the same.
    UINT uResolution = 1;
    TIMECAPS tc;
    if (timeGetDevCaps(&tc, sizeof(tc)) == TIMERR_NOERROR) {
        uResolution = tc.wPeriodMin > 1 ? tc.wPeriodMin : 1;
        if (uResolution > tc.wPeriodMax) uResolution = tc.wPeriodMax;
        timeBeginPeriod(uResolution);
    }
    m_uTimerEvent = timeSetEvent(1000, uResolution, TickProc, (DWORD_PTR)this, TIME_PERIODIC);
}

void CMainDlg::OnTimer(HWND hDlg, UINT_PTR nTimer) {
    if (nTimer == IDT_VIBRATE_STOP) {
        // An event sound vibrated in place of sounding; its time is up.
        VibrateStop();
        KillTimer(hDlg, IDT_VIBRATE_STOP);
    } else if (nTimer == IDT_HOTKEY_SINGLE) {
        ReplayAnnounceKey(hDlg);
    } else if (nTimer == IDT_STARTUP) {
        // The system showed the dialog after its initialisation; a "Hide" start goes now.
        if (m_bStartHidden) {
            ShowWindow(hDlg, SW_HIDE);
            m_bStartHidden = 0;
        }
        StartHeartbeat();
        KillTimer(hDlg, IDT_STARTUP);
    } else if (nTimer <= IDT_SNOOZE_LAST) {
        OnSnoozeTimer(hDlg, (int)nTimer);
    }
}

void CMainDlg::OnSnoozeTimer(HWND hDlg, int nSlot) {
    KillTimer(hDlg, nSlot);
    // Any task still in the slot keeps its snooze, even if it is no longer an alarm.
    if (m_ctx.m_dwMode[nSlot] == TM_NONE) return;
    // An alarm is up already: this snooze is dropped.
    if (FindWindowW(DIALOG_CLASS, TITLE_ALARM) != NULL) return;

    BOOL bVisible = IsWindowVisible(hDlg);
    ShowWindow(hDlg, SW_SHOW_RESTORED);
    SetForegroundWindow(hDlg);
    int nMinutes = ShowMessage(g_hwndActiveDlg, NULL, TITLE_ALARM, IDR_MSG_BAR_ALARM);
    if (!bVisible) ShowWindow(hDlg, SW_HIDE);
    if (nMinutes != 0) SetTimer(hDlg, nSlot, nMinutes * 60000, NULL);
}

void CMainDlg::ExitProgram(HWND hDlg) {
    VibrateStop();
    if (m_bTrayAdded) {
        Shell_NotifyIcon(NIM_DELETE, &m_nidHour);
        Shell_NotifyIcon(NIM_DELETE, &m_nidMinute);
    }
    RegisterAnnounceKey(0);
    if (m_dwVolume != VOLUME_NONE) {
        RestoreVolume(&m_dwVolume);
        m_dwVolume = VOLUME_NONE;
    }
    if (m_uTimerEvent != 0) {
        timeKillEvent(m_uTimerEvent);
        m_uTimerEvent = 0;
    }
    Close(hDlg, 0);
}

void CMainDlg::OnCommand(HWND hDlg, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDM_HIDE:
            ShowWindow(hDlg, SW_HIDE);
            break;
        case IDM_EXIT:
            ExitProgram(hDlg);
            break;
        case IDM_ANNOUNCE:
            // Not over a series that still plays.
            if (m_queue.empty()) AnnounceTime(hDlg);
            break;
        case IDM_ABOUT: {
            CAboutDlg dlg;
            dlg.DoModal(hDlg);
            break;
        }
        case IDM_INFO: {
            CSysInfoDlg dlg;
            dlg.DoModal(hDlg);
            break;
        }
        case IDM_OPTIONS:
            OnOptions(hDlg);
            break;
        case IDM_SOUND:
            ShowWindow(m_hwndMenuMain, SW_HIDE);
            ShowWindow(m_hwndMenuSound, SW_SHOW);
            FillSoundList(hDlg);
            SetWindowTextW(hDlg, TITLE_MAIN_SOUNDS);
            m_bSoundList = 1;
            break;
        case IDM_BACK:
            ShowWindow(m_hwndMenuMain, SW_SHOW);
            ShowWindow(m_hwndMenuSound, SW_HIDE);
            FillTaskList(hDlg, m_ctx);
            SetWindowTextW(hDlg, TITLE_MAIN);
            m_bSoundList = 0;
            break;
        case IDM_SYSVOL_UP:
            keybd_event(VK_F6, 0, 0, 0);
            keybd_event(VK_F6, 0, KEYEVENTF_KEYUP, 0);
            break;
        case IDM_SYSVOL_DOWN:
            keybd_event(VK_F7, 0, 0, 0);
            keybd_event(VK_F7, 0, KEYEVENTF_KEYUP, 0);
            break;
        default:
            break;
    }
}

void CMainDlg::OnOptions(HWND hDlg) {
    CSetDlg dlg;
    if (dlg.DoModal(hDlg) != SET_RESULT_OK) return;
    // The key is let go before the new settings are read, and taken again after them.
    RegisterAnnounceKey(0);
    m_ctx.Load();
    RefreshTray(hDlg);
    if (!RegisterAnnounceKey(1)) {
        WCHAR szText[512];
        WCHAR szTitle[512];
        LoadResString(szText, IDS_HOTKEY_FAILED);
        LoadResString(szTitle, IDS_HOTKEY_FAILED_TITLE);
        ShowMessage(hDlg, szText, szTitle, IDR_MSG_BAR_OK);
    }
}

void CMainDlg::OnNotify(HWND hDlg, LPNMHDR pnmh) {
    // The digit keys open the sound categories directly; in the task list they do nothing.
    if (pnmh->code == LVN_KEYDOWN && m_bSoundList) {
        WORD wVKey = ((LPNMLVKEYDOWN)pnmh)->wVKey;
        if (wVKey >= '1' && wVKey <= '5') ActivateItem(hDlg, wVKey - '1');
    }
    if (pnmh->idFrom == IDC_MAIN_LIST && (pnmh->code == NM_CLICK || pnmh->code == NM_RETURN))
        ActivateItem(hDlg, ((LPNMITEMACTIVATE)pnmh)->iItem);
}

void CMainDlg::ActivateItem(HWND hDlg, int row) {
    if (row == -1) return;
    if (!m_bSoundList) {
        // Whatever the editor did, the main window's copy is reloaded and the row redrawn
        // from it.
        COptionDlg dlg;
        dlg.DoModal(hDlg, row);
        m_ctx.Load();
        UpdateTaskRows(hDlg, row, m_ctx);
    } else {
        CVolDlg dlg;
        dlg.DoModal(hDlg, row);
        m_ctx.Load();
    }
}

void CMainDlg::ShowMainWindow() {
    HWND hwndMain = m_hwndDlg;
    // A dialog open over the main window comes to the front in its place.
    HWND hwndFront = hwndMain;
    if (g_hwndActiveDlg != NULL && g_hwndActiveDlg != hwndMain) hwndFront = g_hwndActiveDlg;
    ShowWindow(hwndMain, SW_SHOW_RESTORED);
    ShowWindow(hwndMain, SW_SHOW);
    SetForegroundWindow(hwndFront);
    SetActiveWindow(hwndFront);
}

void CMainDlg::PlayReport(HWND hDlg) {
    WCHAR szFile[MAX_PATH];
    int rc = PrepareEventSound(ES_REPORT, &m_dwVolume, szFile);
    if (rc == SOUND_MODE_VIBRATE) {
        // Vibrating in place of the chime says nothing.
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_REPORT_MS);
        return;
    }
    if (rc == SOUND_FILE_VIBRATE) {
        // The prelude vibrates, then the time is spoken.
        Vibrate(0, NULL, TRUE, INFINITE);
        Sleep(VIBRATE_REPORT_MS);
        VibrateStop();
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szFile);
    }

    SYSTEMTIME st;
    GetLocalTime(&st);
    WCHAR szTime[16];
    wsprintfW(szTime, TEXT("%02d"), st.wHour);
    SpeakTime(szTime, TRUE);
    StartPlay();
}

void CMainDlg::PlayHalf(HWND hDlg) {
    WCHAR szFile[MAX_PATH];
    int rc = PrepareEventSound(ES_HALF, &m_dwVolume, szFile);
    if (rc == SOUND_MODE_VIBRATE || rc == SOUND_FILE_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_HALF_MS);
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szFile);
        StartPlay();
    }
}

void CMainDlg::AnnounceTime(HWND hDlg) {
    WCHAR szFile[MAX_PATH];
    int rc = PrepareEventSound(ES_ORLIVAN, &m_dwVolume, szFile);
    if (rc == SOUND_MODE_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_ANNOUNCE_MS);
        return;
    }
    if (rc == SOUND_FILE_VIBRATE) {
        // A short buzz while the time is spoken.
        VibrateFor(hDlg, IDT_VIBRATE_STOP, VIBRATE_ANNOUNCE_PRELUDE_MS);
    } else if (rc == SOUND_FILE_PATH) {
        AddPlayFile(szFile);
    }

    SYSTEMTIME st;
    GetLocalTime(&st);
    WCHAR szTime[16];
    // A whole hour is spoken as the hour alone.
    if (st.wMinute != 0)
        wsprintfW(szTime, TEXT("%02d:%02d"), st.wHour, st.wMinute);
    else
        wsprintfW(szTime, TEXT("%02d"), st.wHour);
    SpeakTime(szTime, TRUE);
    StartPlay();
}

INT_PTR MainDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_pMainDlg = (CMainDlg*)lParam;
        return g_pMainDlg->OnInitDialog(hDlg);
    }
    // Messages of the creation, before WM_INITDIALOG, only place the list.
    if (message == WM_SIZE) {
        MoveWindow(GetDlgItem(hDlg, IDC_MAIN_LIST), 0, 0, LOWORD(lParam), HIWORD(lParam) - 2,
                   FALSE);
        return TRUE;
    }
    if (g_pMainDlg == NULL) return FALSE;

    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != 0) SetFocus(GetDlgItem(hDlg, IDC_MAIN_LIST));
            return TRUE;
        case WM_CLOSE:
            // The system's close ends the dialog at once, without the exit sequence.
            g_pMainDlg->Close(hDlg, 0);
            return FALSE;
        case WM_NOTIFY:
            g_pMainDlg->OnNotify(hDlg, (LPNMHDR)lParam);
            return TRUE;
        case WM_COMMAND:
            // The action key opens the selected row.
            if (wParam == IDOK)
                g_pMainDlg->ActivateItem(
                    hDlg, ListView_GetSelectionMark(GetDlgItem(hDlg, IDC_MAIN_LIST)));
            g_pMainDlg->OnCommand(hDlg, wParam);
            return TRUE;
        case WM_TIMER:
            g_pMainDlg->OnTimer(hDlg, wParam);
            return TRUE;
        case WM_HOTKEY:
            OnHotKey(hDlg, wParam, lParam);
            return TRUE;
        case UM_SHOW_MAIN:
            g_pMainDlg->ShowMainWindow();
            return TRUE;
        case UM_TICK:
            g_pMainDlg->OnTick(hDlg);
            return TRUE;
        case UM_AUDIO_NOTIFY:
            g_pMainDlg->OnPlayEnd(wParam, lParam, PO_MAIN, NULL);
            return TRUE;
        default:
            return FALSE;
    }
}

// The main window as the heartbeat finds it: by either of its two titles.
static HWND FindMainWindow() {
    HWND hwnd = FindWindowW(DIALOG_CLASS, TITLE_MAIN);
    if (hwnd == NULL) hwnd = FindWindowW(DIALOG_CLASS, TITLE_MAIN_SOUNDS);
    return hwnd;
}

void CALLBACK TickProc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    // Built on the first tick, once for the process, and destroyed at its exit; its
    // construction finds the main window by title.
    static CMainDlg s_dlgTick;
    // A window that showed its sound list at the first tick, or that has gone since, is
    // looked for again: a tick sent nowhere would stop the scheduler for good.
    if (!IsWindow(s_dlgTick.m_hwndMain)) s_dlgTick.m_hwndMain = FindMainWindow();
    SendMessageW(s_dlgTick.m_hwndMain, UM_TICK, 0, 0);
}
