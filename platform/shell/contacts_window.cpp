#include "platform/shell/contacts_window.h"

#include "aygshell.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_area_window.h"
#include "platform/shell/shell_theme.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr const char16_t* kContactsClass = u"ContactsList";
constexpr const char16_t* kContactsTitle = u"联系人";
constexpr const char16_t* kNoContacts = u"没有联系人";
constexpr UINT kBackCommand = 0x5003;

// The open list; it is made, used and destroyed on the shell's thread only.
HWND g_contacts = nullptr;

void PaintContacts(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc != nullptr) {
        RECT client;
        GetClientRect(hwnd, &client);
        ShellTheme::FillSolid(dc, client, ShellTheme::kMenuBack);
        HFONT font = ShellTheme::CreateFont(ShellTheme::kTextHeight, false);
        ShellTheme::Text(dc, kNoContacts, client, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                         ShellTheme::kMenuTextDisabled, font);
        DeleteObject(font);
    }
    EndPaint(hwnd, &paint);
}

// Back and "返回": the home screen comes to the front first, so that the activation does
// not wander to another window when the list goes.
void CloseToHome(HWND hwnd) {
    Shell::Instance().ShowHome();
    DestroyWindow(hwnd);
}

LRESULT CALLBACK ContactsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintContacts(hwnd);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kBackCommand) CloseToHome(hwnd);
            return 0;
        case WM_HOTKEY:
            // The bar hands Back over on its press and its release; the press closes.
            if (HIWORD(lParam) == VK_TBACK && (LOWORD(lParam) & MOD_KEYUP) == 0) CloseToHome(hwnd);
            return 0;
        case WM_DESTROY:
            if (g_contacts == hwnd) g_contacts = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

SoftKeyBarTemplate ContactsBar() {
    // The left key stays blank: with no contacts store there is nothing to make or edit.
    SoftKey none;
    none.enabled = false;
    SoftKey back;
    back.command = kBackCommand;
    back.text = u"返回";
    SoftKeyBarTemplate bar;
    bar.keys = {none, back};
    return bar;
}

HWND CreateContactsWindow() {
    HWND contacts = CreateShellAreaWindow(kContactsClass, ContactsProc, kContactsTitle);
    if (contacts == nullptr) return nullptr;
    DWORD error = 0;
    HWND bar = CreateMenuBarWindow(contacts, ContactsBar(), false, error);
    if (bar == nullptr) {
        DestroyWindow(contacts);
        return nullptr;
    }
    // Back closes the list rather than only stepping back to the home screen over it.
    const WORD flags = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(flags, flags));
    return contacts;
}

}  // namespace

HWND ShowContactsWindow() {
    if (g_contacts == nullptr) g_contacts = CreateContactsWindow();
    if (g_contacts == nullptr) return nullptr;
    SetWindowPos(g_contacts, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(g_contacts);
    return g_contacts;
}

void CloseContactsWindow() {
    if (g_contacts != nullptr) DestroyWindow(g_contacts);
}

}  // namespace platform
