#include "app/win_main.h"

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "app/resource_ids.h"
#include "app/window_titles.h"

// The refusal of a screen the program has no layout for. Only its first line is fixed.
#define REFUSAL_TEXT                                             \
    TEXT("《鸣钟精灵》目前暂不支持您手机,后续版本将会支持!\r\n") \
    TEXT("请访问我们的网站了解新版本：\r\n")                     \
    TEXT("www.orlivan.example\r\n")                              \
    TEXT("作者：鸣钟精灵工作室")

// Windows of a running instance that a second start brings to the front, in this order:
// the expanded spinner lists of the editors, the key capture, the sound editor and the main
// window with its sound list.
static LPCWSTR const s_apszFrontTitles[] = {
    TEXT("选择音量模式 "), TEXT("选择任务 "), TEXT("选择情景 "),
    TEXT("键码获取 "),     TEXT("声音编辑 "), TITLE_MAIN_SOUNDS,
};

// Another instance holds the mutex: one of its windows comes to the front, or its main
// window is told to show itself. Nothing happens when none is found.
static void HandOverToRunningInstance() {
    for (size_t i = 0; i < sizeof(s_apszFrontTitles) / sizeof(s_apszFrontTitles[0]); i++) {
        HWND hwnd = FindWindowW(DIALOG_CLASS, s_apszFrontTitles[i]);
        if (hwnd != NULL) {
            ShowWindow(hwnd, SW_SHOW_RESTORED);
            SetForegroundWindow(hwnd);
            return;
        }
    }
    HWND hwndMain = FindWindowW(DIALOG_CLASS, TITLE_MAIN);
    if (hwndMain != NULL) PostMessageW(hwndMain, UM_SHOW_MAIN, 0, 0);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
    LPCWSTR pszCmdLine = lpCmdLine != NULL ? lpCmdLine : TEXT("");

    // The screen test comes first, even before "Close".
    int nScreenClass = GetScreenClass();
    if (nScreenClass != SCREEN_CLASS_176X220 && nScreenClass != SCREEN_CLASS_240X320 &&
        nScreenClass != SCREEN_CLASS_320X240) {
        MessageBoxW(NULL, REFUSAL_TEXT, TEXT("暂不支持"), MB_OK);
        return 0;
    }

    // Started before every sound series: this process ends here, having touched nothing.
    if (lstrcmpW(pszCmdLine, TEXT("Close")) == 0) return 0;

    // Only the exact words matter, so a longer command line is cut to the buffer.
    lstrcpynW(g_szCmdLine, pszCmdLine, 260);
    g_hInstance = hInstance;

    // The task editor's time pickers.
    INITCOMMONCONTROLSEX icex = {0};
    icex.dwSize = sizeof(icex);
    icex.dwICC = ICC_DATE_CLASSES;
    InitCommonControlsEx(&icex);

    WCHAR szMutexName[512];
    LoadResString(szMutexName, IDS_MUTEX_NAME);
    HANDLE hMutex = CreateMutexW(NULL, FALSE, szMutexName);
    if (hMutex == NULL) return 0;

    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        HandOverToRunningInstance();
        // The process ends here; its handle on the other instance's mutex goes with it.
        CloseHandle(hMutex);
        return 0;
    }

    {
        // Lives exactly as long as the main dialog runs: it loads the settings when built
        // and closes its audio player when destroyed.
        CMainDlg dlgMain;
        dlgMain.RunModal(NULL, IDD_MAIN, MainDlgProc);
    }
    CloseHandle(hMutex);
    return 0;
}
