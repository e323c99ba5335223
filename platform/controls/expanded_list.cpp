/*
 * Shows strings as a modal full-screen list and returns the index of the row taken.
 * ChooseFromExpandedList builds a one-item dialog template in memory and hands the entries to
 * ExpandedListProc through a Request on its own stack. The procedure fills the list when the
 * dialog starts and gives the row back through EndDialog. Because the call blocks until the dialog
 * closes, the borrowed pointers stay valid throughout.
 */
#include "platform/controls/expanded_list.h"

#include "aygshell.h"
#include "dlgtemplate.h"
#include "platform/shell/menu_bar_window.h"
#include "winuser.h"

namespace platform {

namespace {

constexpr WORD kListId = 100;  // not IDOK: its notifications are no command

struct Request {
    const std::vector<std::u16string>* entries = nullptr;
    int selected = -1;
};

// The key carries IDOK, the command ExpandedListProc treats as taking the current row.
SoftKeyBarTemplate DoneBar() {
    SoftKey done;
    done.command = IDOK;
    done.text = u"完成";
    SoftKeyBarTemplate bar;
    bar.keys.push_back(done);
    return bar;
}

INT_PTR ExpandedListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto* request = reinterpret_cast<const Request*>(lParam);
            SHINITDLGINFO init;
            init.dwMask = SHIDIM_FLAGS;
            init.hDlg = hwnd;
            init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
            SHInitDialog(&init);
            DWORD error = 0;
            CreateMenuBarWindow(hwnd, DoneBar(), false, error);
            HWND list = GetDlgItem(hwnd, kListId);
            for (const std::u16string& entry : *request->entries)
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            // An index of -1 leaves no row selected.
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(request->selected), 0);
            // Measured after the full-screen sizing and the creation of the bar, so the list gets
            // the client area as it is then.
            RECT client;
            GetClientRect(hwnd, &client);
            MoveWindow(list, 0, 0, client.right, client.bottom, FALSE);
            SetFocus(list);
            // FALSE keeps the focus just set on the list; TRUE would let the dialog manager choose
            // the control itself.
            return FALSE;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(hwnd, kListId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK ||
                (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK)) {
                // The row is read before the dialog goes away. With no row selected LB_GETCURSEL
                // gives LB_ERR, which is -1, the same result as cancelling.
                EndDialog(hwnd, SendDlgItemMessageW(hwnd, kListId, LB_GETCURSEL, 0, 0));
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, -1);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int ChooseFromExpandedList(HWND owner, const std::u16string& title,
                           const std::vector<std::u16string>& entries, int selected) {
    DLGITEMTEMPLATE item;
    // LBS_NOTIFY is needed for the list to send LBN_DBLCLK, one of the two ways to take a row.
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;
    item.id = kListId;
    item.windowClass = u"ListBox";
    // A provisional size: WM_INITDIALOG stretches the list over the client area.
    item.cx = 100;
    item.cy = 100;
    DLGTEMPLATE tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    tmpl.caption = title.c_str();
    tmpl.pointSize = 9;
    tmpl.typeface = u"System";
    tmpl.items = &item;
    tmpl.cdit = 1;
    Request request{&entries, selected};
    const INT_PTR chosen = DialogBoxIndirectParamW(nullptr, &tmpl, owner, ExpandedListProc,
                                                   reinterpret_cast<LPARAM>(&request));
    // Cancelling and a dialog that could not be created both end as -1. With three entries only 0
    // to 2 pass.
    return chosen >= 0 && chosen < static_cast<INT_PTR>(entries.size()) ? static_cast<int>(chosen)
                                                                        : -1;
}

}  // namespace platform
