#include "dialogs/count_dlg.h"

#include "app/window_titles.h"
#include "mmsystem.h"
#include "sound/audio_library.h"
#include "sound/event_sounds.h"
#include "sound/saved_volume.h"
#include "vibrate.h"

// How long the countdown vibrates in place of its sound.
#define VIBRATE_COUNT_MS 2000

CCountDlg* g_pCountDlg = NULL;

BOOL CCountDlg::DoModal(HWND hwndOwner, LPCWSTR pszCaption) {
    m_pszCaption = pszCaption;
    RunModal(hwndOwner, IDD_COUNT, CountDlgProc);
    return m_bExecute;
}

CCountDlg::~CCountDlg() { ForgetSavedVolume(&m_dwOldVolume); }

BOOL CCountDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, IDR_COUNT_BAR, TITLE_COUNTDOWN)) {
        // A countdown that is not on screen must not sound or change the volume.
        Close(hDlg, -1);
        return FALSE;
    }
    m_bExecute = FALSE;
    m_nCount = COUNTDOWN_SECONDS;
    m_dwOldVolume = VOLUME_NONE;

    WCHAR szText[260];
    wsprintfW(szText, TEXT("%s"), m_pszCaption != NULL ? m_pszCaption : TEXT(""));
    SetDlgItemTextW(hDlg, IDC_COUNT_CAPTION, szText);
    wsprintfW(szText, TEXT("%02d"), m_nCount);
    SetDlgItemTextW(hDlg, IDC_COUNT_NUMBER, szText);
    ShowWindow(hDlg, SW_SHOWNORMAL);

    m_player.InitAudio(hDlg);
    PlayCount(hDlg);
    SetTimer(hDlg, IDT_COUNTDOWN, 1000, NULL);
    return FALSE;
}

void CCountDlg::PlayCount(HWND hDlg) {
    WCHAR szFile[MAX_PATH];
    int rc = PrepareEventSound(ES_COUNT, &m_dwOldVolume, szFile);
    if (rc == SOUND_MODE_VIBRATE || rc == SOUND_FILE_VIBRATE) {
        VibrateFor(hDlg, IDT_VIBRATE_END, VIBRATE_COUNT_MS);
    } else if (rc == SOUND_FILE_PATH) {
        m_player.AddPlayFile(szFile);
        m_player.StartPlay();
    }
}

void CCountDlg::OnSize(HWND hDlg, LPARAM lParam) {
    // The caption in the upper half, the number in the lower, 40 pixels apart.
    int cx = LOWORD(lParam);
    int cy = HIWORD(lParam);
    int cyHalf = cy / 2 - 20;
    if (cyHalf < 0) cyHalf = 0;
    MoveWindow(GetDlgItem(hDlg, IDC_COUNT_CAPTION), 0, 20, cx, cyHalf, FALSE);
    MoveWindow(GetDlgItem(hDlg, IDC_COUNT_NUMBER), 0, cy / 2 + 20, cx, cyHalf, FALSE);
}

void CCountDlg::OnTimer(HWND hDlg, UINT_PTR nTimer) {
    if (nTimer == IDT_VIBRATE_END) {
        VibrateStop();
        KillTimer(hDlg, IDT_VIBRATE_END);
        return;
    }
    m_nCount--;
    WCHAR szText[16];
    wsprintfW(szText, TEXT("%02d"), m_nCount);
    SetDlgItemTextW(hDlg, IDC_COUNT_NUMBER, szText);
    if (m_nCount != 0) return;
    m_bExecute = TRUE;
    Finish(hDlg);
}

void CCountDlg::OnCommand(HWND hDlg, UINT id) {
    switch (id) {
        case IDM_EXECUTE_NOW:
            m_bExecute = TRUE;
            Finish(hDlg);
            break;
        case IDM_STOP_EXECUTE:
            Finish(hDlg);
            break;
        default:
            break;
    }
}

void CCountDlg::Finish(HWND hDlg) {
    VibrateStop();
    m_player.StopPlay();
    if (m_dwOldVolume != VOLUME_NONE) RestoreVolume(&m_dwOldVolume);
    Close(hDlg, 0);
}

INT_PTR CountDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The window keeps its own object: the class pointer outlives each countdown and
        // would otherwise name a former one before the next has initialised.
        SetWindowLongW(hDlg, DWL_USER, lParam);
        g_pCountDlg = (CCountDlg*)lParam;
        return g_pCountDlg->OnInitDialog(hDlg);
    }
    // The layout needs no object: it also serves the sizes of the creation.
    if (message == WM_SIZE) {
        CCountDlg::OnSize(hDlg, lParam);
        return TRUE;
    }
    CCountDlg* pDlg = (CCountDlg*)GetWindowLongW(hDlg, DWL_USER);
    if (pDlg == NULL) return FALSE;
    switch (message) {
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_COMMAND:
            pDlg->OnCommand(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_TIMER:
            pDlg->OnTimer(hDlg, wParam);
            return TRUE;
        case UM_AUDIO_NOTIFY:
            pDlg->m_player.OnPlayEnd(wParam, lParam, PO_COUNTDOWN, NULL);
            return TRUE;
    }
    return FALSE;
}
