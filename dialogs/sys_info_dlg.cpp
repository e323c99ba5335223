#include "dialogs/sys_info_dlg.h"

#include "app/resource_ids.h"
#include "commctrl.h"
#include "device/phone_identity.h"
#include "dialogs/sys_info_texts.h"
#include "settings/reg_helpers.h"

CSysInfoDlg* g_pSysInfoDlg = NULL;

// The menu command of each page, in page order.
static const UINT s_uPageCommands[INFO_PAGE_COUNT] = {
    IDM_INFO_MAIN, IDM_INFO_STORAGE, IDM_INFO_BATTERY, IDM_INFO_CPU, IDM_INFO_VERSION,
};

// The pages round the left and right keys: left of page 1 is page 5, right of 5 is 1.
static int LeftPage(int nPage) { return nPage <= 1 ? INFO_PAGE_COUNT : nPage - 1; }
static int RightPage(int nPage) { return nPage >= INFO_PAGE_COUNT ? 1 : nPage + 1; }

// Row r of the list: its label, and its value in the second column. A row without a
// value is a heading, one with an empty label a spacer.
static void AddRow(HWND hList, int r, LPCWSTR pszLabel, LPCWSTR pszValue = NULL) {
    LVITEMW item = {0};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = r;
    item.iSubItem = 0;
    item.iImage = 0;
    item.lParam = 0;
    item.pszText = (LPWSTR)pszLabel;
    SendMessageW(hList, LVM_INSERTITEMW, 0, (LPARAM)&item);
    if (pszValue == NULL) return;
    LVITEMW text = {0};
    text.iSubItem = 1;
    text.pszText = (LPWSTR)pszValue;
    SendMessageW(hList, LVM_SETITEMTEXTW, r, (LPARAM)&text);
}

// Every page starts from an empty list.
static HWND StartPage(HWND hDlg) {
    HWND hList = GetDlgItem(hDlg, IDC_INFO_LIST);
    SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    return hList;
}

// Whether the phone's owner is one whose phone shows two processors.
static BOOL IsDualOwner() {
    WCHAR szOwner[REG_STRING_CHARS] = {0};
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, TEXT("ControlPanel\\Owner"), 0, NULL, 0, 0, NULL, &hKey,
                        &dwDisposition) == ERROR_SUCCESS) {
        RegGetString(hKey, TEXT("Name"), szOwner, NULL);
        RegCloseKey(hKey);
    }
    return lstrcmpW(szOwner, INFO_DUAL_OWNER_1) == 0 || lstrcmpW(szOwner, INFO_DUAL_OWNER_2) == 0;
}

INT_PTR CSysInfoDlg::DoModal(HWND hwndOwner) {
    return RunModal(hwndOwner, IDD_SYSINFO, SysInfoDlgProc);
}

BOOL CSysInfoDlg::OnInitDialog(HWND hDlg) {
    if (!InitDialog(hDlg, IDR_INFO_BAR, TEXT("系统信息 "))) Close(hDlg, -1);

    HWND hList = GetDlgItem(hDlg, IDC_INFO_LIST);
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    SendMessageW(hList, LVM_SETTEXTCOLOR, 0, (LPARAM)GetSysColor(COLOR_ACTIVECAPTION));

    // A third of the width for the labels, the rest for the values, less a margin.
    RECT rc;
    GetClientRect(hList, &rc);
    int cx = rc.right - rc.left;
    LVCOLUMNW col = {0};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    col.fmt = LVCFMT_LEFT;
    col.pszText = (LPWSTR)TEXT("");
    col.cx = cx / 3;
    SendMessageW(hList, LVM_INSERTCOLUMNW, 0, (LPARAM)&col);
    col.cx = cx - cx / 3;
    SendMessageW(hList, LVM_INSERTCOLUMNW, 1, (LPARAM)&col);
    int cxLabels = (int)SendMessageW(hList, LVM_GETCOLUMNWIDTH, 0, 0);
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(cx - cxLabels - 8, 0));

    ShowMainPage(hDlg);
    SetFocus(hList);
    return FALSE;
}

void CSysInfoDlg::OnSize(HWND hDlg, LPARAM lParam) {
    MoveWindow(GetDlgItem(hDlg, IDC_INFO_LIST), 0, 0, LOWORD(lParam), HIWORD(lParam), FALSE);
}

void CSysInfoDlg::OnCommand(HWND hDlg, UINT id) {
    if (id == IDM_BACK) {
        Close(m_hwndDlg, 0);
        return;
    }
    for (int nPage = 1; nPage <= INFO_PAGE_COUNT; nPage++) {
        if (s_uPageCommands[nPage - 1] == id) ShowPage(hDlg, nPage);
    }
}

void CSysInfoDlg::OnNotify(HWND hDlg, LPNMHDR pnmh) {
    if (pnmh->idFrom != IDC_INFO_LIST || pnmh->code != LVN_KEYDOWN) return;
    switch (((LPNMLVKEYDOWN)pnmh)->wVKey) {
        case VK_LEFT:
        case '4':
            ShowPage(hDlg, LeftPage(m_nPage));
            break;
        case VK_RIGHT:
        case '6':
            ShowPage(hDlg, RightPage(m_nPage));
            break;
    }
}

void CSysInfoDlg::ShowPage(HWND hDlg, int nPage) {
    switch (nPage) {
        case INFO_PAGE_MAIN:
            ShowMainPage(hDlg);
            break;
        case INFO_PAGE_STORAGE:
            ShowStoragePage(hDlg);
            break;
        case INFO_PAGE_BATTERY:
            ShowBatteryPage(hDlg);
            break;
        case INFO_PAGE_CPU:
            ShowCpuPage(hDlg);
            break;
        case INFO_PAGE_VERSION:
            ShowVersionPage(hDlg);
            break;
    }
}

void CSysInfoDlg::ShowMainPage(HWND hDlg) {
    m_nPage = INFO_PAGE_MAIN;
    HWND hList = StartPage(hDlg);

    SYSTEMTIME st;
    GetLocalTime(&st);
    DWORD dwBthMode = (DWORD)-1;
    LPCWSTR pszBluetooth =
        BthGetMode(&dwBthMode) == ERROR_SUCCESS ? BluetoothModeText(dwBthMode) : INFO_UNKNOWN;

    WCHAR szValue[INFO_VALUE_CHARS];
    AddRow(hList, 0, TEXT("现在时间"));
    wsprintfW(szValue, TEXT("%04d年%02d月%02d日"), st.wYear, st.wMonth, st.wDay);
    AddRow(hList, 1, TEXT("日期"), szValue);
    AddRow(hList, 2, TEXT("星期"), WeekdayText(st.wDayOfWeek));
    wsprintfW(szValue, TEXT("%02d:%02d:%02d"), st.wHour, st.wMinute, st.wSecond);
    AddRow(hList, 3, TEXT("时间"), szValue);
    AddRow(hList, 4, TEXT(""));
    AddRow(hList, 5, TEXT("系统状态"));
    AddRow(hList, 6, TEXT("蓝牙状态"), pszBluetooth);
    AddRow(hList, 7, TEXT("开机经过"), FormatUptime(GetTickCount(), szValue));
    AddRow(hList, 8, TEXT(""));
    AddRow(hList, 9, TEXT("作者"), INFO_DUAL_OWNER_2);
    AddRow(hList, 10, TEXT("版权"), TEXT("版权所有 © 2008 鸣钟精灵"));
    AddRow(hList, 11, TEXT("申明"), TEXT("所有信息仅供参考"));
}

void CSysInfoDlg::ShowStoragePage(HWND hDlg) {
    m_nPage = INFO_PAGE_STORAGE;
    HWND hList = StartPage(hDlg);

    MEMORYSTATUS ms = {0};
    ms.dwLength = sizeof(ms);
    GlobalMemoryStatus(&ms);
    STORE_INFORMATION si = {0};
    GetStoreInformation(&si);
    DWORD dwStoreUsed = si.dwStoreSize - si.dwFreeSize;
    DWORD dwVirtualUsed = ms.dwTotalVirtual - ms.dwAvailVirtual;

    WCHAR szValue[INFO_VALUE_CHARS];
    AddRow(hList, 0, TEXT("运行内存"));
    AddRow(hList, 1, TEXT("全部"), FormatMegabytes(ms.dwTotalPhys, szValue));
    AddRow(hList, 2, TEXT("已用"),
           FormatMegabytesLoad(ms.dwTotalPhys - ms.dwAvailPhys, ms.dwMemoryLoad, szValue));
    AddRow(hList, 3, TEXT("可用"),
           FormatMegabytesLoad(ms.dwAvailPhys, 100 - ms.dwMemoryLoad, szValue));
    AddRow(hList, 4, TEXT(""));
    AddRow(hList, 5, TEXT("存储内存"));
    AddRow(hList, 6, TEXT("全部"), FormatMegabytes(si.dwStoreSize, szValue));
    AddRow(hList, 7, TEXT("已用"),
           FormatMegabytesShare(dwStoreUsed, dwStoreUsed, si.dwStoreSize, TRUE, szValue));
    AddRow(hList, 8, TEXT("可用"),
           FormatMegabytesShare(si.dwFreeSize, dwStoreUsed, si.dwStoreSize, FALSE, szValue));
    AddRow(hList, 9, TEXT(""));
    AddRow(hList, 10, TEXT("虚拟内存"));
    AddRow(hList, 11, TEXT("全部"), FormatMegabytes(ms.dwTotalVirtual, szValue));
    AddRow(hList, 12, TEXT("已用"),
           FormatMegabytesShare(dwVirtualUsed, dwVirtualUsed, ms.dwTotalVirtual, TRUE, szValue));
    AddRow(
        hList, 13, TEXT("可用"),
        FormatMegabytesShare(ms.dwAvailVirtual, dwVirtualUsed, ms.dwTotalVirtual, FALSE, szValue));
}

void CSysInfoDlg::ShowBatteryPage(HWND hDlg) {
    m_nPage = INFO_PAGE_BATTERY;
    HWND hList = StartPage(hDlg);

    // A fresh reading; a failed one leaves the zeros, which read as they stand.
    SYSTEM_POWER_STATUS_EX ps = {0};
    GetSystemPowerStatusEx(&ps, TRUE);

    WCHAR szValue[INFO_VALUE_CHARS];
    AddRow(hList, 0, TEXT("交流电"), AcLineText(ps.ACLineStatus));
    AddRow(hList, 1, TEXT(""));
    AddRow(hList, 2, TEXT("主电池"));
    AddRow(hList, 3, TEXT("状态"), BatteryFlagText(ps.BatteryFlag));
    AddRow(hList, 4, TEXT("容量"), FormatBatteryPercent(ps.BatteryLifePercent, szValue));
    AddRow(hList, 5, TEXT("可用时间"), FormatBatteryLife(ps.BatteryLifeTime, szValue));
    AddRow(hList, 6, TEXT("全部时间"), FormatBatteryLife(ps.BatteryFullLifeTime, szValue));
    AddRow(hList, 7, TEXT(""));
    AddRow(hList, 8, TEXT("备用电池"));
    AddRow(hList, 9, TEXT("状态"), BatteryFlagText(ps.BackupBatteryFlag));
    AddRow(hList, 10, TEXT("容量"), FormatBatteryPercent(ps.BackupBatteryLifePercent, szValue));
    AddRow(hList, 11, TEXT("可用时间"), FormatBatteryLife(ps.BackupBatteryLifeTime, szValue));
    AddRow(hList, 12, TEXT("全部时间"), FormatBatteryLife(ps.BackupBatteryFullLifeTime, szValue));
}

void CSysInfoDlg::ShowCpuPage(HWND hDlg) {
    m_nPage = INFO_PAGE_CPU;
    HWND hList = StartPage(hDlg);

    SYSTEM_INFO si = {0};
    GetSystemInfo(&si);

    WCHAR szValue[INFO_VALUE_CHARS];
    AddRow(hList, 0, TEXT("CPU信息"));
    AddRow(hList, 1, TEXT(""));
    AddRow(hList, 2, TEXT("制造商"), ProcessorArchitectureText(si.wProcessorArchitecture));
    AddRow(hList, 3, TEXT("类型"), ProcessorTypeText(si.dwProcessorType));
    AddRow(hList, 4, TEXT("级别"),
           ProcessorLevelText(si.wProcessorArchitecture, si.wProcessorLevel));
    BOOL bDual = IsDualOwner();
    if (bDual)
        lstrcpyW(szValue, TEXT("2"));
    else
        wsprintfW(szValue, TEXT("%lu"), si.dwNumberOfProcessors);
    AddRow(hList, 5, TEXT("核心数"), szValue);
    if (bDual)
        lstrcpyW(szValue, TEXT("2"));
    else
        wsprintfW(szValue, TEXT("%lu"), si.dwActiveProcessorMask);
    AddRow(hList, 6, TEXT("活动数"), szValue);
    _snwprintf(szValue, INFO_VALUE_CHARS, TEXT("%.0fKB"),
               (double)((float)si.dwAllocationGranularity / 1024.0f));
    AddRow(hList, 7, TEXT("缓存"), szValue);
    wsprintfW(szValue, TEXT("%lu"), si.dwPageSize);
    AddRow(hList, 8, TEXT("页面大小"), szValue);
    wsprintfW(szValue, TEXT("%d"), (int)(INT_PTR)si.lpMinimumApplicationAddress);
    AddRow(hList, 9, TEXT("最小链接"), szValue);
    wsprintfW(szValue, TEXT("%d"), (int)(INT_PTR)si.lpMaximumApplicationAddress);
    AddRow(hList, 10, TEXT("最大链接"), szValue);
}

void CSysInfoDlg::ShowVersionPage(HWND hDlg) {
    m_nPage = INFO_PAGE_VERSION;
    HWND hList = StartPage(hDlg);

    OSVERSIONINFOW vi;
    vi.dwOSVersionInfoSize = sizeof(vi);
    GetVersionExW(&vi);

    WCHAR szValue[INFO_VALUE_CHARS];
    AddRow(hList, 0, TEXT("版本信息"));
    AddRow(hList, 1, TEXT(""));
    AddRow(hList, 2, TEXT("平台"), PlatformText(vi.dwPlatformId, vi.dwMinorVersion));
    AddRow(hList, 3, TEXT("操作系统"), OsVersionText(vi.dwMajorVersion, vi.dwMinorVersion));
    wsprintfW(szValue, TEXT("%lu"), vi.dwBuildNumber);
    AddRow(hList, 4, TEXT("编译版本"), szValue);
    AddRow(hList, 5, TEXT("CSD 版本"), vi.szCSDVersion);
    AddRow(hList, 6, TEXT(""));

    // Read after the rows above are in: the line calls may take a while.
    WCHAR szImei[MAX_PATH] = {0};
    WCHAR szImsi[MAX_PATH] = {0};
    GetPhoneIdentity(szImei, szImsi);
    AddRow(hList, 7, TEXT("IMSI"), szImsi);
    AddRow(hList, 8, TEXT("IMEI"), szImei);
}

INT_PTR SysInfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_pSysInfoDlg = (CSysInfoDlg*)lParam;
        return g_pSysInfoDlg->OnInitDialog(hDlg);
    }
    // The layout needs no object: it also serves the sizes of the creation.
    if (message == WM_SIZE) {
        CSysInfoDlg::OnSize(hDlg, lParam);
        return TRUE;
    }
    if (g_pSysInfoDlg == NULL) return FALSE;
    switch (message) {
        case WM_HOTKEY:
            return OnBackKey(wParam, lParam);
        case WM_COMMAND:
            g_pSysInfoDlg->OnCommand(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_NOTIFY:
            g_pSysInfoDlg->OnNotify(hDlg, (LPNMHDR)lParam);
            return TRUE;
    }
    return FALSE;
}
