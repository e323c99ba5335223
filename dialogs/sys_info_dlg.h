// The system information pages: one two-column list (a label, its value) showing one of five
// pages of facts about the phone, each read from the system when it is built. The soft-key
// menu "更多" picks a page; left and right (or 4 and 6) go round them.
#pragma once

#include "app/my_dialog.h"
#include "windows.h"

// The pages, in their order round the left and right keys.
#define INFO_PAGE_MAIN 1     // time, Bluetooth, uptime
#define INFO_PAGE_STORAGE 2  // program, store and virtual memory
#define INFO_PAGE_BATTERY 3  // mains and the two batteries
#define INFO_PAGE_CPU 4      // the processor
#define INFO_PAGE_VERSION 5  // the system's version, IMSI and IMEI
#define INFO_PAGE_COUNT 5

// Owners whose phones show two processors, whatever the system says.
#define INFO_DUAL_OWNER_1 TEXT("586W")
#define INFO_DUAL_OWNER_2 TEXT("鸣钟精灵工作室")

class CSysInfoDlg : public MyDialog {
public:
    // Runs template IDD_SYSINFO modally over hwndOwner. It reports nothing back.
    INT_PTR DoModal(HWND hwndOwner);

    BOOL OnInitDialog(HWND hDlg);
    void OnCommand(HWND hDlg, UINT id);
    // Fits the list to the client area of lParam's size.
    static void OnSize(HWND hDlg, LPARAM lParam);
    void OnNotify(HWND hDlg, LPNMHDR pnmh);

    // Builds page nPage (INFO_PAGE_...); anything else builds nothing.
    void ShowPage(HWND hDlg, int nPage);
    void ShowMainPage(HWND hDlg);
    void ShowStoragePage(HWND hDlg);
    void ShowBatteryPage(HWND hDlg);
    void ShowCpuPage(HWND hDlg);
    void ShowVersionPage(HWND hDlg);

    int m_nPage = 0;  // the page shown, INFO_PAGE_...
};

INT_PTR SysInfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The running system information dialog, set at WM_INITDIALOG and never cleared.
extern CSysInfoDlg* g_pSysInfoDlg;
