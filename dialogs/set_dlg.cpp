#include "dialogs/set_dlg.h"

#include "app/app_helpers.h"
#include "app/resource_ids.h"
#include "dialogs/get_vk_dlg.h"
#include "dialogs/screen_refusal.h"
#include "dialogs/set_links.h"
#include "settings/reg_helpers.h"

#define TITLE_SET TEXT("设置 ")

// The key code is read from at most this many characters of its box.
#define KEY_CODE_CHARS 260

CSetDlg* g_pSetDlg = NULL;

CSetDlg::~CSetDlg() {
    // Nothing may reach this object through the pointer once it is gone.
    if (g_pSetDlg == this) g_pSetDlg = NULL;
}

int CSetDlg::DoModal(HWND hwndOwner) {
    RunModal(hwndOwner, IDD_SET, SetDlgProc);
    return m_nResult;
}

// "任务栏显示时间" on a newer phone whose title-bar icons are 22 x 22; the four facts are read
// on the first opening and kept.
static BOOL TrayShowsTime() {
    static BOOL s_bRead = FALSE;
    static BOOL s_bTime = FALSE;
    if (!s_bRead) {
        s_bRead = TRUE;
        s_bTime = !IsPocketPC() && GetOsMajorVersion() >= 5 &&
                  GetSystemMetrics(SM_CXSMICON) == 22 && GetSystemMetrics(SM_CYSMICON) == 22;
    }
    return s_bTime;
}

BOOL CSetDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, IDR_EDIT_BAR, TITLE_SET)) Close(hDlg, -1);

    if (TrayShowsTime()) SetDlgItemTextW(hDlg, IDC_SET_TRAY, TEXT("任务栏显示时间"));

    CopyLauncher(hDlg);

    WCHAR szLink[MAX_PATH];
    if (GetStartupLinkPath(hDlg, szLink) && FileExists(szLink))
        CheckDlgButton(hDlg, IDC_SET_AUTOSTART, BST_CHECKED);
    if (GetStartMenuLinkPath(hDlg, szLink) && FileExists(szLink))
        CheckDlgButton(hDlg, IDC_SET_STARTMENU, BST_CHECKED);

    if (m_ctx.m_dwTrayIcon != 0)
        CheckDlgButton(hDlg, IDC_SET_TRAY, BST_CHECKED);
    else
        EnableWindow(GetDlgItem(hDlg, IDC_SET_TRAY_WEEK), FALSE);
    if (m_ctx.m_dwTrayWeekIcon != 0) CheckDlgButton(hDlg, IDC_SET_TRAY_WEEK, BST_CHECKED);

    DWORD dwState = 0;
    HKEY hKey = OpenSettingsKey();
    RegGetDword(hKey, TEXT("State"), &dwState, 0);
    if (hKey != NULL) RegCloseKey(hKey);
    if (dwState != 0) CheckDlgButton(hDlg, IDC_SET_STATE, BST_CHECKED);

    if (m_ctx.m_dwHotKey != 0)
        CheckDlgButton(hDlg, IDC_SET_HOTKEY, BST_CHECKED);
    else
        EnableKeyCode(FALSE);
    if (m_ctx.m_dwHotKeyVk != 0) {
        WCHAR szCode[16];
        wsprintfW(szCode, TEXT("%d"), (int)m_ctx.m_dwHotKeyVk);
        SetDlgItemTextW(hDlg, IDC_SET_HOTKEY_VK, szCode);
    }

    SetFocus(GetDlgItem(hDlg, IDC_SET_AUTOSTART));
    return FALSE;
}

void CSetDlg::EnableKeyCode(BOOL bEnable) {
    EnableWindow(GetDlgItem(m_hwndDlg, IDC_SET_VK_CAPTION), bEnable);
    EnableWindow(GetDlgItem(m_hwndDlg, IDC_SET_HOTKEY_VK), bEnable);
    EnableWindow(GetDlgItem(m_hwndDlg, IDC_SET_GETVK), bEnable);
}

void CSetDlg::ApplyLink(int nCheckId, BOOL bHavePath, LPWSTR pszLink, LPWSTR pszTarget) {
    // Without its folder the shortcut has no place: nothing is made or deleted elsewhere.
    if (!bHavePath) return;
    BOOL bExists = FileExists(pszLink);
    if (IsDlgButtonChecked(m_hwndDlg, nCheckId) == BST_CHECKED) {
        if (!bExists) SHCreateShortcut(pszLink, pszTarget);
    } else if (bExists) {
        DeleteFileW(pszLink);
    }
}

void CSetDlg::OnOK() {
    m_nResult = SET_RESULT_OK;

    WCHAR szLink[MAX_PATH];
    WCHAR szTarget[LINK_TARGET_CHARS] = {0};
    BOOL bHavePath =
        GetStartupLinkPath(m_hwndDlg, szLink) && AppendStartupTarget(m_hwndDlg, szTarget);
    ApplyLink(IDC_SET_AUTOSTART, bHavePath, szLink, szTarget);

    szTarget[0] = 0;
    AppendAppTarget(szTarget);
    ApplyLink(IDC_SET_STARTMENU, GetStartMenuLinkPath(m_hwndDlg, szLink), szLink, szTarget);

    HKEY hKey = OpenSettingsKey();
    m_ctx.m_dwTrayIcon = IsDlgButtonChecked(m_hwndDlg, IDC_SET_TRAY) == BST_CHECKED ? 1 : 0;
    m_ctx.m_dwTrayWeekIcon =
        IsDlgButtonChecked(m_hwndDlg, IDC_SET_TRAY_WEEK) == BST_CHECKED ? 1 : 0;
    RegSetDword(hKey, TEXT("State"),
                IsDlgButtonChecked(m_hwndDlg, IDC_SET_STATE) == BST_CHECKED ? 1 : 0);
    m_ctx.m_dwHotKey = IsDlgButtonChecked(m_hwndDlg, IDC_SET_HOTKEY) == BST_CHECKED ? 1 : 0;
    WCHAR szCode[KEY_CODE_CHARS] = {0};
    GetDlgItemTextW(m_hwndDlg, IDC_SET_HOTKEY_VK, szCode, KEY_CODE_CHARS);
    // A code above 999 is kept as typed; every later load turns it into the default.
    m_ctx.m_dwHotKeyVk = (DWORD)_wtol(szCode);
    if (hKey != NULL) RegCloseKey(hKey);

    m_ctx.Save();
    Close(m_hwndDlg, 0);
}

void CSetDlg::OnCommand(WPARAM wParam) {
    // Only the click of a check box or of the button counts: the whole wParam is compared.
    switch (wParam) {
        case IDOK:
            OnOK();
            break;
        case IDCANCEL:
            m_nResult = SET_RESULT_CANCEL;
            Close(m_hwndDlg, 0);
            break;
        case IDC_SET_TRAY:
            EnableWindow(GetDlgItem(m_hwndDlg, IDC_SET_TRAY_WEEK),
                         IsDlgButtonChecked(m_hwndDlg, IDC_SET_TRAY) == BST_CHECKED);
            break;
        case IDC_SET_HOTKEY:
            EnableKeyCode(IsDlgButtonChecked(m_hwndDlg, IDC_SET_HOTKEY) == BST_CHECKED);
            break;
        case IDC_SET_GETVK: {
            CGetVkDlg dlg;
            dlg.DoModal(m_hwndDlg);
            WCHAR szCode[16];
            _itow((int)dlg.m_nVk, szCode, 10);
            SetDlgItemTextW(m_hwndDlg, IDC_SET_HOTKEY_VK, szCode);
            break;
        }
        default:
            break;
    }
}

// Where the controls go on each screen class: the check boxes' height and tops, the key
// code row's tops and height.
struct SetLayout {
    int nScreenClass;
    int cyCheck;
    int yCheck[6];
    int yCaption;
    int yCode;
    int cyCode;
};

static const SetLayout s_layouts[] = {
    {SCREEN_CLASS_176X220, 18, {5, 25, 45, 65, 85, 105}, 125, 125, 20},
    {SCREEN_CLASS_240X320, 20, {5, 30, 55, 80, 105, 130}, 155, 153, 24},
    {SCREEN_CLASS_320X240, 20, {10, 35, 60, 85, 110, 135}, 160, 158, 24},
};

static const int s_nCheckIds[6] = {IDC_SET_AUTOSTART, IDC_SET_STARTMENU, IDC_SET_TRAY,
                                   IDC_SET_TRAY_WEEK, IDC_SET_STATE,     IDC_SET_HOTKEY};

// Places the controls for a client width of cx; FALSE on a screen the dialog has no layout for.
static BOOL PlaceControls(HWND hDlg, int cx) {
    int nClass = GetScreenClass();
    const SetLayout* pLayout = NULL;
    for (const SetLayout& layout : s_layouts) {
        if (layout.nScreenClass == nClass) pLayout = &layout;
    }
    if (pLayout == NULL) return FALSE;
    int q = (int)((unsigned)(cx - 10) / 3u);
    for (int i = 0; i < 6; i++)
        MoveWindow(GetDlgItem(hDlg, s_nCheckIds[i]), 5, pLayout->yCheck[i], cx - 10,
                   pLayout->cyCheck, FALSE);
    MoveWindow(GetDlgItem(hDlg, IDC_SET_VK_CAPTION), 10, pLayout->yCaption, q - 5, 20, FALSE);
    MoveWindow(GetDlgItem(hDlg, IDC_SET_HOTKEY_VK), q + 5, pLayout->yCode, q - 5, pLayout->cyCode,
               FALSE);
    MoveWindow(GetDlgItem(hDlg, IDC_SET_GETVK), 2 * (q + 5), pLayout->yCode, q - 5, pLayout->cyCode,
               FALSE);
    return TRUE;
}

void CSetDlg::OnSize(HWND hDlg, LPARAM lParam) {
    if (!PlaceControls(hDlg, LOWORD(lParam))) RefuseScreen(hDlg, &m_bScreenWarned);
}

INT_PTR SetDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_pSetDlg = (CSetDlg*)lParam;
        return g_pSetDlg->OnInitDialog(hDlg);
    }
    // Before WM_INITDIALOG the object is not known yet: a WM_SIZE of the creation only
    // places the controls.
    if (g_pSetDlg == NULL || g_pSetDlg->m_hwndDlg != hDlg) {
        if (message == WM_SIZE) PlaceControls(hDlg, LOWORD(lParam));
        return message == WM_SIZE ? TRUE : FALSE;
    }
    switch (message) {
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_COMMAND:
            g_pSetDlg->OnCommand(wParam);
            return TRUE;
        case WM_SIZE:
            g_pSetDlg->OnSize(hDlg, lParam);
            return TRUE;
    }
    return FALSE;
}
