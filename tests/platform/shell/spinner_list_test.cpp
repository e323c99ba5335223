// A form of the program's kind under the running shell: its spinner's full-screen list
// with the shell's title bar and soft keys, Back in the list and in an edit box.
#include <atomic>

#include "commctrl.h"
#include "dlgtemplate.h"
#include "shell_test_support.h"
#include "testing/golden_image.h"

namespace shell_test {
namespace {

// Runs a modal form on the program's thread while the test presses keys and inspects the windows
// from outside. FormProc builds the form on WM_INITDIALOG, passes Back on to the focused control
// and records chosen WM_COMMAND messages in g_seen under g_lock. The test opens the spinner's list
// twice, leaving it once with Back and once with the left soft key, then types in the edit box and
// cancels the form.
constexpr WORD kProfile = 1016;
constexpr WORD kProfileSpin = 1048;
constexpr WORD kCode = 1000;

std::mutex g_lock;
std::vector<Message> g_seen;
// Set by FormProc on the program's thread and read by the test after Settle(), once the dialog is
// up.
HWND g_form = nullptr;

INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            g_form = dialog;
            SHINITDLGINFO init;
            init.dwMask = SHIDIM_FLAGS;
            init.hDlg = dialog;
            init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
            SHInitDialog(&init);
            SHMENUBARINFO bar;
            bar.cbSize = SHMENUBARINFO_PHONE_SIZE;
            bar.hwndParent = dialog;
            bar.nToolBarId = kBarOkCancel;
            bar.hInstRes = TestModule();
            SHCreateMenuBar(&bar);
            // Takes Back over from the bar: the form gets it as WM_HOTKEY and the default action
            // is off. The flags appear twice because one word is the mask and the other the
            // values.
            SendMessageW(
                bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
            SetWindowTextW(dialog, u"功能设置 ");
            HWND list = GetDlgItem(dialog, kProfile);
            for (const char16_t* name : {u" 无", u"正常", u"安静", u"会议", u"户外"})
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            // Row 1 is the starting point for both later checks: Back must return to it, and two
            // Downs from it give 3.
            SendMessageW(list, LB_SETCURSEL, 1, 0);
            MoveWindow(list, 5, 5, 230, 26, FALSE);
            MoveWindow(GetDlgItem(dialog, kCode), 5, 41, 110, 24, FALSE);
            SendDlgItemMessageW(dialog, kProfileSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(list),
                                0);
            SetFocus(list);
            // FALSE keeps the focus set just above; TRUE would let the dialog manager choose the
            // control.
            return FALSE;
        }
        case WM_HOTKEY:
            // The high word holds the key for both press and release, so both are passed on.
            if (HIWORD(lParam) != VK_TBACK) return FALSE;
            SHSendBackToFocusWindow(message, wParam, lParam);
            return TRUE;
        case WM_COMMAND: {
            // The soft keys, and the spinner's changes; not the focus coming and going.
            const bool focus = HIWORD(wParam) == LBN_SETFOCUS || HIWORD(wParam) == LBN_KILLFOCUS;
            // Soft-key commands come with a zero lParam, while a control sends its window handle.
            // The handle is stored as 0, so expected messages can be written as constants.
            if (lParam == 0 || (LOWORD(wParam) == kProfile && !focus)) {
                std::lock_guard guard(g_lock);
                g_seen.push_back({message, wParam, 0});
            }
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Empties the record as it returns it, so each call gives what came since the last.
std::vector<Message> Seen() {
    std::lock_guard guard(g_lock);
    std::vector<Message> seen;
    seen.swap(g_seen);
    return seen;
}

using SpinnerListTest = ShellTest;

TEST_F(SpinnerListTest, TheListTakesTheScreenBackLeavesItAndDoneTakesTheRow) {
    DLGITEMTEMPLATE items[3];
    items[0].style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;
    items[0].id = kProfile;
    items[0].windowClass = u"ListBox";
    items[1].style = WS_CHILD | WS_VISIBLE | 0x0277;
    items[1].id = kProfileSpin;
    items[1].windowClass = UPDOWN_CLASSW;
    items[1].title = u"选择情景 ";
    items[2].style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
    items[2].id = kCode;
    items[2].windowClass = u"Edit";
    items[2].title = u"13";
    DLGTEMPLATE tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    tmpl.pointSize = 9;
    tmpl.typeface = u"System";
    tmpl.items = items;
    tmpl.cdit = 3;
    std::atomic<bool> ended = false;
    // Started without waiting, because DialogBoxIndirectParamW returns when the form ends. The
    // template, the items and the flag are captured by reference, so the form has to end before
    // this function does.
    StartOnProgram([&] {
        DialogBoxIndirectParamW(nullptr, &tmpl, nullptr, FormProc, 0);
        ended = true;
    });
    Settle();
    ASSERT_NE(g_form, nullptr);
    // Throws away what building the form recorded.
    Seen();
    HWND list = GetDlgItem(g_form, kProfile);

    // The action key opens the list under the up-down's caption, with the shell's bars.
    Key(VK_RETURN);
    HWND expanded = FindWindowW(u"Dialog", u"选择情景 ");
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(GetForegroundWindow(), expanded);
    // Moves off row 1 before Back, so the later check shows that the move was discarded.
    Key(VK_DOWN);
    EXPECT_TRUE(testing_support::MatchesGolden(
        Screenshot(),
        testing_support::SourceTestPath("platform/shell/golden/spinner_list_240x320.png")));
    // Back leaves it: nothing chosen, and the form is not cancelled.
    Key(VK_TBACK);
    EXPECT_EQ(FindWindowW(u"Dialog", u"选择情景 "), nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetForegroundWindow(), g_form);
    EXPECT_FALSE(ended);
    // "完成" takes the row.
    Key(VK_RETURN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_TSOFT1);
    EXPECT_EQ(FindWindowW(u"Dialog", u"选择情景 "), nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
    // One selection change and no IDOK: the soft key went to the list's own bar, and the earlier
    // Back left no trace.
    EXPECT_EQ(Seen(), (std::vector<Message>{{WM_COMMAND, MAKEWPARAM(kProfile, LBN_SELCHANGE), 0}}));

    // In the edit box Back deletes a character and the form stays, the box empty or not.
    Key(VK_DOWN);
    // The digit must replace the whole "13", giving "5". Were it appended, "135" less two
    // characters would leave "1", not an empty box.
    Key('5');
    Key(VK_TBACK);
    Key(VK_TBACK);
    WCHAR text[8] = {};
    GetWindowTextW(GetDlgItem(g_form, kCode), text, 8);
    EXPECT_EQ(std::u16string(text), u"");
    // Back on the empty box must not turn into Cancel.
    Key(VK_TBACK);
    EXPECT_FALSE(ended);
    Key(VK_TSOFT2);
    EXPECT_TRUE(ended);
    g_form = nullptr;
}

}  // namespace
}  // namespace shell_test
