#include "device/profile_switch.h"

#include "app/app_helpers.h"

// The applet's window by either title, the Chinese one first; NULL while it has none.
static HWND FindProfileApplet() {
    HWND hwnd = FindWindowW(PROFILE_APPLET_CLASS, PROFILE_APPLET_TITLE_ZH);
    if (hwnd == NULL) hwnd = FindWindowW(PROFILE_APPLET_CLASS, PROFILE_APPLET_TITLE_EN);
    return hwnd;
}

DWORD WINAPI ProfileSwitchThread(LPVOID lpParameter) {
    DWORD nProfile = (DWORD)(DWORD_PTR)lpParameter;
    if (!FileExists(PROFILE_APPLET)) return 0;
    // Starts the applet, or brings it up if it runs already; the result is not looked at,
    // since an applet that comes up late is still found below.
    ShellOpen(PROFILE_APPLET, NULL, SW_SHOW);

    // An applet that is open already is found at once, without a pause. One whose window
    // never appears (another system language, a start that failed) is given up after ten
    // seconds, with nothing pressed, rather than waited for the rest of the process's life.
    HWND hwnd = FindProfileApplet();
    for (int nTry = 1; hwnd == NULL && nTry < PROFILE_SEARCH_TRIES; nTry++) {
        Sleep(PROFILE_SEARCH_PAUSE);
        hwnd = FindProfileApplet();
    }
    if (hwnd == NULL) return 0;

    ShowWindow(hwnd, SW_SHOW_RESTORED);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    // The applet selects and applies the entry at the position of the digit it is sent.
    // The key-down alone: no key-up and no character follow. A key refused while the keypad
    // is locked leaves the profile as it was.
    if (nProfile >= 1 && nProfile <= 5) SendMessageW(hwnd, WM_KEYDOWN, '0' + nProfile, 0);
    return 0;
}
