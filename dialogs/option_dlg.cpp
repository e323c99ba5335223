/*
 * Runs the editor for one task slot: its type, start and end times, half flag, weekdays and two
 * profiles. DoModal notes the slot, and WM_INITDIALOG ties the object to its window, fills the
 * selectors and loads the slot's values from m_ctx into the controls. A change of type only shows
 * or hides controls, so the values live in the controls until OnOK copies them into m_ctx and
 * saves it; Cancel closes without touching m_ctx. Fixed tables indexed by task mode or chosen by
 * screen class decide what is visible and where it stands. WM_SIZE can come before WM_INITDIALOG,
 * so placement needs no object.
 */
#include "dialogs/option_dlg.h"

#include "app/app_helpers.h"
#include "commctrl.h"
#include "dialogs/profile_names.h"
#include "dialogs/screen_refusal.h"
#include "dialogs/selector.h"
#include "settings/task_mode.h"

// Set at each WM_INITDIALOG; later messages find their object through the window's DWL_USER slot
// instead.
COptionDlg* g_pOptionDlg = NULL;

#define TITLE_OPTION TEXT("功能设置 ")
#define ENTRY_NO_PROFILE TEXT(" 无")

// The type selector's entries; the position is the TaskMode. Each begins with a blank.
static LPCWSTR const TaskTypeNames[] = {
    TEXT(" 无"),       TEXT(" 鸣钟精灵"), TEXT(" 自动飞行"), TEXT(" 个性闹钟"),
    TEXT(" 定时重启"), TEXT(" 定时关机"), TEXT(" 情景模式"),
};
// Sizes ModeControls and bounds both the filling of the type selector and the check in
// ShowModeControls. TaskTypeNames takes its size from its own entries, so a new type needs a name,
// a row and a higher count together.
#define TASK_TYPE_COUNT 7

// What each type shows. A label of NULL is hidden.
struct MODECONTROLS {
    BOOL bStart;
    BOOL bEnd;
    // TRUE for type 1 alone. The box stands where the warning does, so bHalf and bProfiles must
    // not both be TRUE in one row.
    BOOL bHalf;
    LPCWSTR pszStartLabel;
    LPCWSTR pszEndLabel;
    // Governs both profile lists, their spinners and the warning together.
    BOOL bProfiles;
    // Governs the weekday label and all seven day boxes.
    BOOL bWeek;
};

// Indexed by task mode, in the order of TaskTypeNames. The last row has no labels because the
// profile lists take their place: in each layout a label and its profile list have the same
// rectangle.
static const MODECONTROLS ModeControls[TASK_TYPE_COUNT] = {
    {FALSE, FALSE, FALSE, NULL, NULL, FALSE, FALSE},
    {TRUE, TRUE, TRUE, TEXT("开始报时"), TEXT("结束报时"), FALSE, TRUE},
    {TRUE, TRUE, FALSE, TEXT("开始飞行"), TEXT("结束飞行"), FALSE, TRUE},
    {TRUE, FALSE, FALSE, TEXT("闹钟"), NULL, FALSE, TRUE},
    {TRUE, FALSE, FALSE, TEXT("重启"), NULL, FALSE, TRUE},
    {TRUE, FALSE, FALSE, TEXT("关机"), NULL, FALSE, TRUE},
    {TRUE, TRUE, FALSE, NULL, NULL, TRUE, TRUE},
};

// The weekday texts of the column on 320 x 240, Sunday first.
static LPCWSTR const WeekColumnNames[7] = {
    TEXT("周日"), TEXT("周一"), TEXT("周二"), TEXT("周三"),
    TEXT("周四"), TEXT("周五"), TEXT("周六"),
};

// Sizes that follow the client area.
#define W_LESS_10 (-1)  // the client width less 10
#define CLIENT_H (-2)   // the client height: a drop-down list's extent

// x and y are used as they stand; a cx of W_LESS_10 or a cy of CLIENT_H is worked out in
// PlaceControls from the current client size.
struct CONTROLPLACE {
    int nId;
    int x, y, cx, cy;
};

// Controls that share a place here, such as IDC_OPTION_HALF and IDC_OPTION_WARNING at 5, 82, are
// kept apart by ShowModeControls, which shows one of them at most. The spinners have no rows, as
// they are tied to their lists by UDM_SETBUDDY.
static const CONTROLPLACE Layout176x220[] = {
    {IDC_OPTION_TYPE_COMBO, 5, 5, W_LESS_10, CLIENT_H},
    {IDC_OPTION_TYPE_LIST, 5, 5, W_LESS_10, 20},
    {IDC_OPTION_START, 5, 35, 78, 16},
    {IDC_OPTION_END, 93, 35, 78, 16},
    {IDC_OPTION_PROFILE_START_COMBO, 5, 55, 78, CLIENT_H},
    {IDC_OPTION_PROFILE_START, 5, 56, 78, 16},
    {IDC_OPTION_START_LABEL, 5, 56, 78, 16},
    {IDC_OPTION_PROFILE_END_COMBO, 93, 55, 78, CLIENT_H},
    {IDC_OPTION_PROFILE_END, 93, 56, 78, 16},
    {IDC_OPTION_END_LABEL, 93, 56, 78, 16},
    {IDC_OPTION_HALF, 5, 82, W_LESS_10, 16},
    {IDC_OPTION_WARNING, 5, 82, W_LESS_10, 32},
    {IDC_OPTION_WEEK_LABEL, 5, 143, 34, 16},
    {IDC_OPTION_SUNDAY, 49, 143, 34, 16},
    {IDC_OPTION_MONDAY, 93, 143, 34, 16},
    {IDC_OPTION_TUESDAY, 137, 143, 34, 16},
    {IDC_OPTION_WEDNESDAY, 5, 159, 34, 16},
    {IDC_OPTION_THURSDAY, 49, 159, 34, 16},
    {IDC_OPTION_FRIDAY, 93, 159, 34, 16},
    {IDC_OPTION_SATURDAY, 137, 159, 34, 16},
};

static const CONTROLPLACE Layout240x320[] = {
    {IDC_OPTION_TYPE_COMBO, 5, 5, W_LESS_10, CLIENT_H},
    {IDC_OPTION_TYPE_LIST, 5, 5, W_LESS_10, 26},
    {IDC_OPTION_START, 5, 41, 110, 24},
    {IDC_OPTION_END, 125, 41, 110, 24},
    {IDC_OPTION_PROFILE_START_COMBO, 5, 69, 110, CLIENT_H},
    {IDC_OPTION_PROFILE_START, 5, 70, 110, 24},
    {IDC_OPTION_START_LABEL, 5, 70, 110, 24},
    {IDC_OPTION_PROFILE_END_COMBO, 125, 69, 110, CLIENT_H},
    {IDC_OPTION_PROFILE_END, 125, 70, 110, 24},
    {IDC_OPTION_END_LABEL, 125, 70, 110, 24},
    {IDC_OPTION_HALF, 5, 104, W_LESS_10, 24},
    {IDC_OPTION_WARNING, 5, 104, W_LESS_10, 48},
    {IDC_OPTION_WEEK_LABEL, 5, 212, 50, 24},
    {IDC_OPTION_SUNDAY, 65, 210, 50, 24},
    {IDC_OPTION_MONDAY, 125, 210, 50, 24},
    {IDC_OPTION_TUESDAY, 185, 210, 50, 24},
    {IDC_OPTION_WEDNESDAY, 5, 238, 50, 24},
    {IDC_OPTION_THURSDAY, 65, 238, 50, 24},
    {IDC_OPTION_FRIDAY, 125, 238, 50, 24},
    {IDC_OPTION_SATURDAY, 185, 238, 50, 24},
};

// The weekdays stand in a column at the right.
static const CONTROLPLACE Layout320x240[] = {
    {IDC_OPTION_TYPE_COMBO, 5, 5, 230, CLIENT_H},
    {IDC_OPTION_TYPE_LIST, 5, 5, 230, 26},
    {IDC_OPTION_START, 5, 41, 110, 24},
    {IDC_OPTION_END, 125, 41, 110, 24},
    {IDC_OPTION_PROFILE_START_COMBO, 5, 69, 110, CLIENT_H},
    {IDC_OPTION_PROFILE_START, 5, 70, 110, 24},
    {IDC_OPTION_START_LABEL, 5, 70, 110, 24},
    {IDC_OPTION_PROFILE_END_COMBO, 125, 69, 110, CLIENT_H},
    {IDC_OPTION_PROFILE_END, 125, 70, 110, 24},
    {IDC_OPTION_END_LABEL, 125, 70, 110, 24},
    {IDC_OPTION_HALF, 5, 104, 230, 24},
    {IDC_OPTION_WARNING, 5, 104, 230, 48},
    {IDC_OPTION_WEEK_LABEL, 245, 11, 70, 20},
    {IDC_OPTION_SUNDAY, 245, 41, 70, 20},
    {IDC_OPTION_MONDAY, 245, 61, 70, 20},
    {IDC_OPTION_TUESDAY, 245, 81, 70, 20},
    {IDC_OPTION_WEDNESDAY, 245, 101, 70, 20},
    {IDC_OPTION_THURSDAY, 245, 121, 70, 20},
    {IDC_OPTION_FRIDAY, 245, 141, 70, 20},
    {IDC_OPTION_SATURDAY, 245, 161, 70, 20},
};

// The drop-down list on version 5 and later; the spinner list box before.
static BOOL UsesTypeCombo() { return GetOsMajorVersion() >= 5; }

// Only the selector returned here is filled with the types. Calls to the Selector functions on it
// must pass UsesTypeCombo() as the kind, since a combo box and a list box take different messages.
static HWND TypeSelector(HWND hDlg) {
    return GetDlgItem(hDlg, UsesTypeCombo() ? IDC_OPTION_TYPE_COMBO : IDC_OPTION_TYPE_LIST);
}

static void Show(HWND hDlg, int nId, BOOL bShow) {
    ShowWindow(GetDlgItem(hDlg, nId), bShow ? SW_SHOW : SW_HIDE);
}

static void SetPickerTime(HWND hPicker, int t) {
    // A stored time that is no time of day shows as midnight (OnOK keeps it unless the
    // user sets the picker).
    if (t < 0 || t >= 24 * 3600) t = 0;
    // The message takes a full date and time, so a fixed date fills the other fields;
    // GetPickerTime reads back only hours, minutes and seconds.
    SYSTEMTIME st;
    st.wYear = PICKER_YEAR;
    st.wMonth = PICKER_MONTH;
    st.wDay = PICKER_DAY;
    st.wDayOfWeek = 4;
    // For example 27015 gives 7 hours, 30 minutes (1815 / 60) and 15 seconds.
    st.wHour = (WORD)(t / 3600);
    st.wMinute = (WORD)(t % 3600 / 60);
    st.wSecond = (WORD)(t % 60);
    SendMessageW(hPicker, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

// The picker's time of day; nStored when the picker gives none, or when it still shows the
// midnight that stood for a stored value outside the day.
static int GetPickerTime(HWND hPicker, int nStored) {
    SYSTEMTIME st;
    // The null test is needed: a message to a null window returns 0, which equals GDT_VALID, and
    // st would then be read without having been filled.
    if (hPicker == NULL || SendMessageW(hPicker, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) != GDT_VALID)
        return nStored;
    int t = st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    // With -1 stored the picker was set to 00:00:00, so reading 0 returns -1 and an untouched slot
    // is saved unchanged. With 27000 stored, 0 is a midnight the user chose and is returned.
    if (t == 0 && (nStored < 0 || nStored >= 24 * 3600)) return nStored;
    return t;
}

static void DrawLine(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, NULL);
    LineTo(hdc, x2, y2);
}

// The slot must be set before the dialog runs, because OnInitDialog indexes the arrays of m_ctx
// with it. It is not checked here, so it must be a valid slot index.
INT_PTR COptionDlg::DoModal(HWND hwndOwner, int nSlot) {
    m_nSlot = nSlot;
    return RunModal(hwndOwner, IDD_OPTION, OptionDlgProc);
}

BOOL COptionDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, IDR_EDIT_BAR, TITLE_OPTION)) Close(hDlg, -1);

    BOOL bCombo = UsesTypeCombo();
    HWND hType = TypeSelector(hDlg);
    // Entries go in by mode, so a selector position can be stored as m_dwMode without translation.
    for (int i = 0; i < TASK_TYPE_COUNT; i++) SelectorAdd(hType, bCombo, TaskTypeNames[i]);

    HWND hStartProfile = GetDlgItem(hDlg, IDC_OPTION_PROFILE_START);
    HWND hEndProfile = GetDlgItem(hDlg, IDC_OPTION_PROFILE_END);
    // The blank choice takes position 0, so a stored profile number of 0 means none and szNames[i]
    // stands at position i + 1: a stored 3 selects szNames[2].
    SelectorAdd(hStartProfile, FALSE, ENTRY_NO_PROFILE);
    SelectorAdd(hEndProfile, FALSE, ENTRY_NO_PROFILE);
    SelectorAdd(GetDlgItem(hDlg, IDC_OPTION_PROFILE_START_COMBO), TRUE, ENTRY_NO_PROFILE);
    SelectorAdd(GetDlgItem(hDlg, IDC_OPTION_PROFILE_END_COMBO), TRUE, ENTRY_NO_PROFILE);
    WCHAR szNames[PROFILE_ORDER_MAX][REG_STRING_CHARS];
    int nProfiles = ReadProfileNames(szNames);
    for (int i = 0; i < nProfiles; i++) {
        SelectorAdd(hStartProfile, FALSE, szNames[i]);
        SelectorAdd(hEndProfile, FALSE, szNames[i]);
    }

    // A stored number with no entry leaves its selector empty; OnOK then keeps the number.
    SelectorSetSel(hType, bCombo, (int)m_ctx.m_dwMode[m_nSlot]);
    SelectorSetSel(hStartProfile, FALSE, (int)m_ctx.m_dwProfiles[m_nSlot][0]);
    SelectorSetSel(hEndProfile, FALSE, (int)m_ctx.m_dwProfiles[m_nSlot][1]);

    SetPickerTime(GetDlgItem(hDlg, IDC_OPTION_START), m_ctx.m_nStartTime[m_nSlot]);
    SetPickerTime(GetDlgItem(hDlg, IDC_OPTION_END), m_ctx.m_nEndTime[m_nSlot]);

    // A new check box starts clear, so only flags that are set need a message.
    if (m_ctx.m_dwHalf[m_nSlot] != 0)
        SendDlgItemMessageW(hDlg, IDC_OPTION_HALF, BM_SETCHECK, BST_CHECKED, 0);
    for (int k = 0; k < 7; k++) {
        if (m_ctx.m_dwWeek[m_nSlot][k] != 0)
            SendDlgItemMessageW(hDlg, IDC_OPTION_SUNDAY + k, BM_SETCHECK, BST_CHECKED, 0);
    }

    // This must follow the selection of the type above, since it reads the selector and not m_ctx.
    ShowModeControls(hDlg);
    SetFocus(hType);
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its own default
    // control.
    return FALSE;
}

// Called once at the start and again on each change of type. It changes visibility and label texts
// only, so times, days and profiles survive switching between types.
void COptionDlg::ShowModeControls(HWND hDlg) {
    int nMode = SelectorGetSel(TypeSelector(hDlg), UsesTypeCombo());
    // With no selection the index is negative and the controls stay as they are.
    if (nMode < 0 || nMode >= TASK_TYPE_COUNT) return;
    const MODECONTROLS& mc = ModeControls[nMode];
    Show(hDlg, IDC_OPTION_START, mc.bStart);
    Show(hDlg, IDC_OPTION_END, mc.bEnd);
    Show(hDlg, IDC_OPTION_HALF, mc.bHalf);
    if (mc.pszStartLabel != NULL) SetDlgItemTextW(hDlg, IDC_OPTION_START_LABEL, mc.pszStartLabel);
    if (mc.pszEndLabel != NULL) SetDlgItemTextW(hDlg, IDC_OPTION_END_LABEL, mc.pszEndLabel);
    Show(hDlg, IDC_OPTION_START_LABEL, mc.pszStartLabel != NULL);
    Show(hDlg, IDC_OPTION_END_LABEL, mc.pszEndLabel != NULL);
    Show(hDlg, IDC_OPTION_PROFILE_START, mc.bProfiles);
    Show(hDlg, IDC_OPTION_PROFILE_START_SPIN, mc.bProfiles);
    Show(hDlg, IDC_OPTION_PROFILE_END, mc.bProfiles);
    Show(hDlg, IDC_OPTION_PROFILE_END_SPIN, mc.bProfiles);
    Show(hDlg, IDC_OPTION_WARNING, mc.bProfiles);
    Show(hDlg, IDC_OPTION_WEEK_LABEL, mc.bWeek);
    for (int k = 0; k < 7; k++) Show(hDlg, IDC_OPTION_SUNDAY + k, mc.bWeek);
    // Hidden for every type: profiles are chosen in the lists with spinners, and OnOK reads those
    // lists.
    Show(hDlg, IDC_OPTION_PROFILE_START_COMBO, FALSE);
    Show(hDlg, IDC_OPTION_PROFILE_END_COMBO, FALSE);
}

void COptionDlg::OnOK(HWND hDlg) {
    // Every value comes from its control, shown or not: a hidden one still holds what the
    // slot had. A selector without a selection keeps the stored number it could not show.
    int nMode = SelectorGetSel(TypeSelector(hDlg), UsesTypeCombo());
    if (nMode >= 0) m_ctx.m_dwMode[m_nSlot] = (DWORD)nMode;
    m_ctx.m_nStartTime[m_nSlot] =
        GetPickerTime(GetDlgItem(hDlg, IDC_OPTION_START), m_ctx.m_nStartTime[m_nSlot]);
    m_ctx.m_nEndTime[m_nSlot] =
        GetPickerTime(GetDlgItem(hDlg, IDC_OPTION_END), m_ctx.m_nEndTime[m_nSlot]);
    // Any nonzero stored flag was shown as checked, so it is written back as exactly 1; the
    // weekdays below follow the same rule.
    m_ctx.m_dwHalf[m_nSlot] =
        SendDlgItemMessageW(hDlg, IDC_OPTION_HALF, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    for (int k = 0; k < 7; k++) {
        m_ctx.m_dwWeek[m_nSlot][k] =
            SendDlgItemMessageW(hDlg, IDC_OPTION_SUNDAY + k, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1
                                                                                               : 0;
    }
    // The position is the profile number itself, 0 for none.
    int nStart = SelectorGetSel(GetDlgItem(hDlg, IDC_OPTION_PROFILE_START), FALSE);
    if (nStart >= 0) m_ctx.m_dwProfiles[m_nSlot][0] = (DWORD)nStart;
    int nEnd = SelectorGetSel(GetDlgItem(hDlg, IDC_OPTION_PROFILE_END), FALSE);
    if (nEnd >= 0) m_ctx.m_dwProfiles[m_nSlot][1] = (DWORD)nEnd;
    m_ctx.Save();
    // OK and Cancel both close with 0, so that value does not tell a save from a cancel.
    Close(m_hwndDlg, 0);
}

void COptionDlg::OnCommand(HWND hDlg, WPARAM wParam) {
    UINT nId = LOWORD(wParam);
    // CBN_SELCHANGE and LBN_SELCHANGE have the same value, so one test serves the combo box and
    // the list box.
    if (HIWORD(wParam) == CBN_SELCHANGE &&
        (nId == IDC_OPTION_TYPE_COMBO || nId == IDC_OPTION_TYPE_LIST)) {
        ShowModeControls(hDlg);
        return;
    }
    // The whole wParam is compared, so a match also needs a high word of 0, as a menu command or
    // button click has.
    if (wParam == IDOK)
        OnOK(hDlg);
    else if (wParam == IDCANCEL)
        Close(m_hwndDlg, 0);
}

// Uses no object, so it can run before WM_INITDIALOG. Returns FALSE, with nothing moved, when the
// screen class has no layout.
BOOL COptionDlg::PlaceControls(HWND hDlg, LPARAM lParam) {
    int cx = LOWORD(lParam);
    int cy = HIWORD(lParam);
    const CONTROLPLACE* pLayout;
    int nCount;
    int nClass = GetScreenClass();
    if (nClass == SCREEN_CLASS_176X220) {
        pLayout = Layout176x220;
        nCount = sizeof(Layout176x220) / sizeof(Layout176x220[0]);
    } else if (nClass == SCREEN_CLASS_240X320) {
        pLayout = Layout240x320;
        nCount = sizeof(Layout240x320) / sizeof(Layout240x320[0]);
    } else if (nClass == SCREEN_CLASS_320X240) {
        pLayout = Layout320x240;
        nCount = sizeof(Layout320x240) / sizeof(Layout320x240[0]);
    } else {
        return FALSE;
    }
    for (int i = 0; i < nCount; i++) {
        const CONTROLPLACE& p = pLayout[i];
        // A client width of 176 gives 166, and one of 240 gives 230: a margin of 5 on each side.
        int w = p.cx == W_LESS_10 ? cx - 10 : p.cx;
        int h = p.cy == CLIENT_H ? cy : p.cy;
        MoveWindow(GetDlgItem(hDlg, p.nId), p.x, p.y, w, h, FALSE);
    }
    // The column's boxes are 70 wide, against 34 and 50 in the other layouts, where the days keep
    // the texts they have.
    if (nClass == SCREEN_CLASS_320X240) {
        for (int k = 0; k < 7; k++)
            SetDlgItemTextW(hDlg, IDC_OPTION_SUNDAY + k, WeekColumnNames[k]);
    }

    if (!UsesTypeCombo()) {
        Show(hDlg, IDC_OPTION_TYPE_COMBO, FALSE);
        Show(hDlg, IDC_OPTION_TYPE_LIST, TRUE);
        Show(hDlg, IDC_OPTION_TYPE_SPIN, TRUE);
        SendDlgItemMessageW(hDlg, IDC_OPTION_TYPE_SPIN, UDM_SETBUDDY,
                            (WPARAM)GetDlgItem(hDlg, IDC_OPTION_TYPE_LIST), 0);
    }
    Show(hDlg, IDC_OPTION_PROFILE_START_COMBO, FALSE);
    Show(hDlg, IDC_OPTION_PROFILE_END_COMBO, FALSE);
    // Done after the lists are moved: an up-down control with an alignment style places itself
    // against its buddy when the buddy is set.
    SendDlgItemMessageW(hDlg, IDC_OPTION_PROFILE_START_SPIN, UDM_SETBUDDY,
                        (WPARAM)GetDlgItem(hDlg, IDC_OPTION_PROFILE_START), 0);
    SendDlgItemMessageW(hDlg, IDC_OPTION_PROFILE_END_SPIN, UDM_SETBUDDY,
                        (WPARAM)GetDlgItem(hDlg, IDC_OPTION_PROFILE_END), 0);
    return TRUE;
}

void COptionDlg::OnSize(HWND hDlg, LPARAM lParam) {
    // The flag belongs to the object, so it lasts from one size message to the next while the
    // dialog is open.
    if (!PlaceControls(hDlg, lParam)) RefuseScreen(hDlg, &m_bScreenWarned);
}

void COptionDlg::OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    RECT rc;
    GetWindowRect(hDlg, &rc);
    int W = rc.right - rc.left;
    int H = rc.bottom - rc.top;
    // The lines part the type, the times and profiles, the flag or warning, and the days.
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(230, 230, 230));
    HGDIOBJ hOld = SelectObject(hdc, hPen);
    int nClass = GetScreenClass();
    if (nClass == SCREEN_CLASS_176X220) {
        // Each line runs in a gap of Layout176x220: 30 lies between the type selector's end at 25
        // and the pickers at 35, and 88 between the pickers' 83 and 93.
        DrawLine(hdc, 0, 30, W, 30);
        DrawLine(hdc, 88, 30, 88, 77);
        DrawLine(hdc, 0, 77, W, 77);
        DrawLine(hdc, 0, 138, W, 138);
    } else if (nClass == SCREEN_CLASS_240X320) {
        DrawLine(hdc, 0, 36, W, 36);
        DrawLine(hdc, 120, 35, 120, 99);
        DrawLine(hdc, 0, 99, W, 99);
        DrawLine(hdc, 0, 205, W, 205);
    } else if (nClass == SCREEN_CLASS_320X240) {
        // The level lines stop at 240, where the upright line parts the weekday column, which
        // starts at 245, from the controls that end at 235.
        DrawLine(hdc, 0, 36, 240, 36);
        DrawLine(hdc, 0, 99, 240, 99);
        DrawLine(hdc, 120, 35, 120, 99);
        DrawLine(hdc, 240, 0, 240, H);
    }
    // The pen must leave the device context before it is deleted.
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
    EndPaint(hDlg, &ps);
}

INT_PTR OptionDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The window keeps its own object, so that an editor never acts for a former one.
        SetWindowLongW(hDlg, DWL_USER, lParam);
        g_pOptionDlg = (COptionDlg*)lParam;
        return g_pOptionDlg->OnInitDialog(hDlg);
    }
    // Null until WM_INITDIALOG has stored the object, hence the two tests below.
    COptionDlg* pDlg = (COptionDlg*)GetWindowLongW(hDlg, DWL_USER);
    if (message == WM_SIZE) {
        // Before WM_INITDIALOG a size only places the controls.
        if (pDlg != NULL)
            pDlg->OnSize(hDlg, lParam);
        else
            COptionDlg::PlaceControls(hDlg, lParam);
        return TRUE;
    }
    if (pDlg == NULL) return FALSE;
    switch (message) {
        case WM_PAINT:
            pDlg->OnPaint(hDlg);
            return FALSE;
        case WM_COMMAND:
            pDlg->OnCommand(hDlg, wParam);
            return TRUE;
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_TIMER:
            return TRUE;
    }
    return FALSE;
}
