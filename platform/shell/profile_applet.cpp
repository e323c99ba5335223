/*
 * Runs a dialog that lists the sound profiles and applies the one picked. RunApplet either brings
 * the running dialog forward or claims the start under g_lock and then blocks in the modal dialog
 * until it ends. AppletProc fills the list in WM_INITDIALOG and leads digit keys, activation and
 * the left soft key to Apply, which hands the profile to ApplyProfile. A list row and its element
 * in AppletState::profiles share one index, so both must keep the same order.
 */
#include "platform/shell/profile_applet.h"

#include <memory>
#include <mutex>
#include <vector>

#include "aygshell.h"
#include "commctrl.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/device_directory.h"
#include "platform/kernel/builtin_programs.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/profile_store.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr WORD kListId = 1001;

// Searching backwards from position 0 tests for a prefix: "zh-CN" matches, a "zh" further on does
// not.
bool Chinese() { return CurrentModel().language.rfind("zh", 0) == 0; }

// The applet runs once: its window, or whether one is being made.
std::mutex g_lock;
HWND g_window = nullptr;
// True from the claim in RunApplet until WM_INITDIALOG has stored the window, the time in which
// g_window is still null. Both are guarded by g_lock.
bool g_starting = false;

// The profiles as read when the dialog opened. The window owns it: WM_INITDIALOG stores it in
// DWL_USER and WM_DESTROY deletes it.
struct AppletState {
    std::vector<ProfileEntry> profiles;
};

// Null until WM_INITDIALOG has stored the state and again after WM_DESTROY, so Apply and Digit
// check for it.
AppletState* StateOf(HWND hwnd) {
    return reinterpret_cast<AppletState*>(GetWindowLongW(hwnd, DWL_USER));
}

HWND List(HWND hwnd) { return GetDlgItem(hwnd, kListId); }

// The list is LVS_SINGLESEL, so it drops the earlier selection by itself and only the new row
// needs setting.
void Select(HWND hwnd, int index) {
    LVITEMW item;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(List(hwnd), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    SendMessageW(List(hwnd), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

// Gives -1 when no row is selected, which Apply ignores.
int Selected(HWND hwnd) {
    return static_cast<int>(
        SendMessageW(List(hwnd), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void Fill(HWND hwnd, AppletState& state) {
    HWND list = List(hwnd);
    RECT client;
    GetClientRect(list, &client);
    LVCOLUMNW column;
    column.mask = LVCF_WIDTH;
    // The only column takes the list's full width, so the list must have its final size by now;
    // WM_INITDIALOG moves it before calling Fill.
    column.cx = client.right - client.left;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    state.profiles = ReadProfiles();
    const std::u16string active = ActiveProfileKey();
    // The first row is selected when the active key is empty or matches none of the profiles.
    int selected = 0;
    for (std::size_t i = 0; i < state.profiles.size(); ++i) {
        LVITEMW item;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = state.profiles[i].name.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (state.profiles[i].key == active) selected = static_cast<int>(i);
    }
    if (!state.profiles.empty()) Select(hwnd, selected);
}

void Apply(HWND hwnd, int index) {
    AppletState* state = StateOf(hwnd);
    if (state == nullptr || index < 0 || static_cast<std::size_t>(index) >= state->profiles.size())
        return;
    ApplyProfile(state->profiles[static_cast<std::size_t>(index)]);
    Select(hwnd, index);
}

// The digit key n: the profile at order n, if there is one.
bool Digit(HWND hwnd, WPARAM vk) {
    // True means the key is used up, which also holds for a digit without a profile: that one only
    // beeps.
    if (vk < '0' || vk > '9') return false;
    AppletState* state = StateOf(hwnd);
    if (state == nullptr) return true;
    for (std::size_t i = 0; i < state->profiles.size(); ++i) {
        // The stored order counts, not the row: with orders 1, 2 and 5, the key 5 applies the
        // third row. Where two profiles share an order, the first in the list is taken.
        if (state->profiles[i].order == vk - '0') {
            Apply(hwnd, static_cast<int>(i));
            return true;
        }
    }
    MessageBeep(0);
    return true;
}

SoftKeyBarTemplate AppletBar() {
    SoftKey done;
    done.command = IDOK;
    done.text = Chinese() ? u"完成" : u"Done";
    SoftKey cancel;
    cancel.command = IDCANCEL;
    cancel.text = Chinese() ? u"取消" : u"Cancel";
    SoftKeyBarTemplate bar;
    bar.keys = {done, cancel};
    return bar;
}

INT_PTR CALLBACK AppletProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongW(hwnd, DWL_USER, reinterpret_cast<LONG_PTR>(new AppletState));
            SHINITDLGINFO init;
            init.dwMask = SHIDIM_FLAGS;
            init.hDlg = hwnd;
            init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
            SHInitDialog(&init);
            DWORD error = 0;
            CreateMenuBarWindow(hwnd, AppletBar(), false, error);
            RECT client;
            GetClientRect(hwnd, &client);
            MoveWindow(List(hwnd), 0, 0, client.right, client.bottom, FALSE);
            Fill(hwnd, *StateOf(hwnd));
            SetFocus(List(hwnd));
            {
                // From here on another start finds the window and brings it forward; until now it
                // found g_starting and returned.
                std::lock_guard guard(g_lock);
                g_window = hwnd;
                g_starting = false;
            }
            // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
            return FALSE;
        }
        case WM_SIZE:
            MoveWindow(List(hwnd), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return TRUE;
        case WM_KEYDOWN:
            return Digit(hwnd, wParam) ? TRUE : FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header == nullptr || header->idFrom != kListId) return FALSE;
            // While the list has the focus, its keys reach the dialog as this notification, not as
            // WM_KEYDOWN.
            if (header->code == LVN_KEYDOWN) {
                Digit(hwnd, reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
            } else if (header->code == LVN_ITEMACTIVATE) {
                Apply(hwnd, Selected(hwnd));
                EndDialog(hwnd, IDOK);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                Apply(hwnd, Selected(hwnd));
                EndDialog(hwnd, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, IDCANCEL);
            }
            return TRUE;
        case WM_DESTROY: {
            delete StateOf(hwnd);
            // The pointer is cleared with the state, so a message that comes later finds null and
            // not freed memory.
            SetWindowLongW(hwnd, DWL_USER, 0);
            std::lock_guard guard(g_lock);
            if (g_window == hwnd) g_window = nullptr;
            return FALSE;
        }
        default:
            return FALSE;
    }
}

DWORD RunApplet(std::u16string) {
    HWND running = nullptr;
    {
        // Test and claim share one hold of the lock, so of two starts at the same moment only one
        // goes on to make a dialog.
        std::lock_guard guard(g_lock);
        if (g_starting) return 0;  // it is coming up already
        running = g_window;
        if (running == nullptr) g_starting = true;
    }
    // These calls can send messages to the dialog's thread, and some of its handlers take g_lock,
    // so the lock is released first.
    if (running != nullptr) {
        ShowWindow(running, SW_SHOW);
        SetForegroundWindow(running);
        return 0;
    }
    DLGITEMTEMPLATE list;
    list.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                 LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
    list.id = kListId;
    list.windowClass = WC_LISTVIEWW;
    DLGTEMPLATE dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog.caption = ProfileAppletTitle();
    dialog.pointSize = 9;
    dialog.typeface = u"System";
    dialog.items = &list;
    dialog.cdit = 1;
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, &dialog, nullptr, AppletProc, 0);
    std::lock_guard guard(g_lock);
    // Matters when the dialog could not be made: WM_INITDIALOG never ran to clear the flag, and
    // later starts would all return at once.
    g_starting = false;
    return result == IDOK ? 0 : 1;
}

}  // namespace

const char16_t* ProfileAppletTitle() { return Chinese() ? u"情景模式" : u"Profiles"; }

void RegisterProfileApplet() {
    RegisterBuiltinProgram(std::string(kProfileAppletMarkerName), RunApplet);
}

}  // namespace platform
