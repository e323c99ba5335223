/*
 * Runs the home screen's window: a timer set for each whole minute invalidates what has changed,
 * and WM_PAINT reads the content and hands it to HomeScreenPainter. g_painted links the two,
 * holding what was last drawn so that the timer can tell whether the rows are out of date. Owner
 * and profile come from the registry, with the device model as fallback. Soft-key commands arrive
 * as WM_COMMAND and open the contacts list or go to the Start menu.
 */
#include "platform/shell/home_screen_window.h"

#include "platform/hardware/current_model.h"
#include "platform/shell/contacts_window.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/shell_area_window.h"
#include "platform/shell/start_menu.h"
#include "platform/shell/window_facts.h"
#include "sysinfoapi.h"
#include "winbase.h"
#include "winreg.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr const char16_t* kHomeClass = u"DesktopExplorerWindow";
constexpr UINT_PTR kMinuteTimer = 1;
constexpr UINT kStartCommand = 0x5001;
constexpr UINT kContactsCommand = 0x5002;

// Gives an empty string for a missing key or value, a type other than REG_SZ, or text too long for
// the buffer, so callers need only test for empty.
std::u16string RegistryString(LPCWSTR path, LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    WCHAR buffer[128] = {};
    DWORD type = 0;
    // Holds back one character of the zeroed buffer, so the text ends in a null even if the stored
    // value has none.
    DWORD size = sizeof buffer - sizeof(WCHAR);
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return {};
    return std::u16string(buffer);
}

// Two lookups, each with a fallback: the active profile's key from the registry or the model, then
// its display name from LocName or the model's list. An unknown key gives an empty name.
std::u16string ProfileName() {
    const DeviceModel& model = CurrentModel();
    std::u16string active = RegistryString(u"ControlPanel\\Profiles", u"ActiveProfile");
    if (active.empty()) active = model.activeProfile;
    const std::u16string path = u"ControlPanel\\Profiles\\" + active;
    std::u16string name = RegistryString(path.c_str(), u"LocName");
    if (!name.empty()) return name;
    for (const ProfileModel& profile : model.profiles) {
        if (profile.key == active) return profile.name;
    }
    return {};
}

// What the home screen last showed; it runs on the shell's thread.
HomeScreenContent g_painted;

// Until the next whole minute of the phone's clock.
UINT UntilNextMinute() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // At 56 seconds and 250 ms this is 4 * 1000 - 250 = 3750 ms. The result runs from 1 to 60000
    // and is never zero.
    return (60u - now.wSecond) * 1000u - now.wMilliseconds;
}

LRESULT CALLBACK HomeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetTimer(hwnd, kMinuteTimer, UntilNextMinute(), nullptr);
            return 0;
        case WM_TIMER:
            if (wParam == kMinuteTimer) {
                // Setting the same timer id replaces the old interval. Working it out afresh at
                // each tick keeps delays from adding up and follows a changed clock.
                SetTimer(hwnd, kMinuteTimer, UntilNextMinute(), nullptr);
                // Each minute the clock changes; the rows only when the owner or the
                // profile has.
                const HomeScreenContent now = CurrentHomeScreenContent();
                if (now.owner != g_painted.owner || now.profile != g_painted.profile) {
                    InvalidateRect(hwnd, nullptr, FALSE);
                } else {
                    RECT client;
                    GetClientRect(hwnd, &client);
                    const RECT clock = HomeScreenPainter::ClockArea(client);
                    // No erase is asked for, since the painter fills the background itself.
                    InvalidateRect(hwnd, &clock, FALSE);
                }
                NoteScreenChanged();  // the title bar's clock
            }
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done; the gradient covers the area, and a separate erase would
            // flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            if (dc != nullptr) {
                RECT client;
                // After a plain minute tick the update ends at the clock area's bottom, so only
                // the time is refreshed. The stored owner and profile then still match the rows on
                // screen, which the next tick's comparison relies on.
                GetClientRect(hwnd, &client);
                // The rows are read again only when they are painted.
                if (paint.rcPaint.bottom > HomeScreenPainter::ClockArea(client).bottom)
                    g_painted = CurrentHomeScreenContent();
                else
                    GetLocalTime(&g_painted.now);
                HomeScreenPainter::Paint(dc, client, g_painted, &paint.rcPaint);
            }
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == kContactsCommand)
                ShowContactsWindow();
            else
                RunStartMenuCommand(LOWORD(wParam));  // the Start menu's rows
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kMinuteTimer);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The order of the keys is their place: Start on the left, contacts on the right. Start gets a
// function for its entries rather than a finished list.
SoftKeyBarTemplate HomeBar() {
    SoftKeyBarTemplate bar;
    SoftKey start;
    start.command = kStartCommand;
    start.text = u"开始";
    start.dropDown = true;
    start.readPopup = StartMenuEntries;
    SoftKey contacts;
    contacts.command = kContactsCommand;
    contacts.text = u"联系人";
    bar.keys = {start, contacts};
    return bar;
}

}  // namespace

HomeScreenContent CurrentHomeScreenContent() {
    HomeScreenContent content;
    GetLocalTime(&content.now);
    content.owner = RegistryString(u"ControlPanel\\Owner", u"Name");
    if (content.owner.empty()) content.owner = CurrentModel().owner;
    content.profile = ProfileName();
    return content;
}

HWND CreateHomeScreenWindow() {
    HWND home = CreateShellAreaWindow(kHomeClass, HomeProc, u"");
    if (home == nullptr) return nullptr;
    DWORD error = 0;
    // The home screen is not kept without its soft keys: if the bar fails, the window goes too.
    if (CreateMenuBarWindow(home, HomeBar(), false, error) == nullptr) {
        DestroyWindow(home);
        return nullptr;
    }
    // The zero position and size are ignored because of the flags; only the z-order and visibility
    // change.
    SetWindowPos(home, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return home;
}

}  // namespace platform
