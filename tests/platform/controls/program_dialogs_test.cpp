/*
 * Creates the program's dialogs from their own templates and checks how their controls behave
 * inside a dialog. MainDialog opens the main window with MainProc, which fits the list to the
 * dialog, passes notifications to the shared recording and collects command ids in Commands. Keys
 * go through PressInDialog, so the dialog's key handling takes part. The about and message dialogs
 * use QuietProc and are checked for the icon, size and texts of their static controls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/user/window_manager.h"
#include "tests/platform/controls/program_dialog_fixture.h"
#include "winuser.h"

namespace {

using controls_test::CurrentRecording;
using controls_test::Notice;
using controls_test::ProgramDialogTest;
using controls_test::SameNotices;

// Shared by MainProc, which has no other way to hand its results to a test. It keeps its contents
// between tests, so MainDialog empties it before creating the dialog.
std::vector<WORD>& Commands() {
    static std::vector<WORD> commands;
    return commands;
}

// What the main window's procedure does with its list: fits it on WM_SIZE, hears its
// notifications and commands.
INT_PTR MainProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return FALSE;
        case WM_SIZE:
            // The list is two pixels shorter than the dialog's client area: a height of 266 gives
            // a list of 264.
            MoveWindow(GetDlgItem(hDlg, 1013), 0, 0, LOWORD(lParam), HIWORD(lParam) - 2, FALSE);
            return TRUE;
        case WM_NOTIFY:
            // The recorder's answer is dropped and TRUE only says that the message was handled, so
            // refuseItem is not passed on through this dialog.
            controls_test::RecordNotify(wParam, lParam);
            return TRUE;
        case WM_COMMAND:
            Commands().push_back(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// TRUE for WM_INITDIALOG lets the dialog set its default focus; everything else is left to the
// default handling.
INT_PTR QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ProgramDialogsTest : public ProgramDialogTest {
protected:
    HWND MainDialog() {
        Commands().clear();
        HWND hDlg = CreateDialogParamW(Program(), MAKEINTRESOURCEW(101), nullptr, MainProc, 0);
        EXPECT_NE(hDlg, nullptr);
        // Resizing brings WM_SIZE to MainProc, which is what gives the list its final size.
        // FillTaskList derives its column width and row count from that size, so it has to run
        // afterwards.
        MoveWindow(hDlg, 0, 26, 240, 266, FALSE);
        ShowWindow(hDlg, SW_SHOW);
        SetForegroundWindow(hDlg);
        HWND list = GetDlgItem(hDlg, 1013);
        // The list's handle is known only once the dialog exists, so notices sent during creation
        // are not measured against it.
        CurrentRecording().expectedFrom = list;
        CurrentRecording().expectedId = 1013;
        return hDlg;
    }
};

Notice Key(int vk) {
    Notice n;
    n.code = LVN_KEYDOWN;
    n.key = vk;
    return n;
}

TEST_F(ProgramDialogsTest, TheMainListTakesTheKeysAndTheDialogTheActionKey) {
    HWND hDlg = MainDialog();
    HWND list = GetDlgItem(hDlg, 1013);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 264);
    FillTaskList(hDlg);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 12);
    // The 21-pixel images make rows 22 high, and 264 / 22 = 12.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 12) << "every row shows";
    SetFocus(list);
    CurrentRecording().notices.clear();

    PressInDialog(hDlg, VK_DOWN);
    PressInDialog(hDlg, u'3');
    // The state fields are left out and so not compared; what counts is that row 0 changes before
    // row 1 and that the digit reaches the list without moving anything.
    EXPECT_TRUE(SameNotices({Key(VK_DOWN),
                             {LVN_ITEMCHANGING, 0},
                             {LVN_ITEMCHANGED, 0},
                             {LVN_ITEMCHANGING, 1},
                             {LVN_ITEMCHANGED, 1},
                             Key(u'3')},
                            CurrentRecording().notices));
    // The action key is the dialog's OK; the row to open is the selection mark.
    PressInDialog(hDlg, VK_RETURN);
    // Exactly one command must have arrived.
    EXPECT_EQ(Commands(), std::vector<WORD>{IDOK});
    // The mark is on row 1 from the earlier down key, and Return leaves it there.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    DestroyWindow(hDlg);
}

TEST_F(ProgramDialogsTest, TheTemplatesStaticsShowTheProgramIconAndTexts) {
    HWND about = CreateDialogParamW(Program(), MAKEINTRESOURCEW(103), nullptr, QuietProc, 0);
    ASSERT_NE(about, nullptr);
    HWND icon = nullptr;
    HWND name = nullptr;
    for (HWND child = GetWindow(about, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        // The type of a static control is a number in the low style bits, not a single flag, so it
        // is masked out and compared as a whole. SS_CENTERIMAGE is a flag of its own and can be
        // tested directly.
        if ((style & SS_TYPEMASK) == SS_ICON) icon = child;
        if (style & SS_CENTERIMAGE) name = child;
    }
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(name, nullptr);
    // The icon comes from the template alone, as QuietProc sets nothing.
    EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0) << "icon 105 of the program";
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 32) << "the control takes the icon's size";
    EXPECT_EQ(r.bottom - r.top, 32);
    WCHAR text[64] = {};
    GetWindowTextW(name, text, 64);
    EXPECT_EQ(std::u16string(text), u"鸣钟精灵 3.5 正式版");
    DestroyWindow(about);

    HWND message = CreateDialogParamW(Program(), MAKEINTRESOURCEW(134), nullptr, QuietProc, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(SetDlgItemTextW(message, 1045, u"请先安装AudioDll.dll，否则声音将不正常！"));
    // The buffer is used again for a text of 26 characters, which fits its 64 with the terminator.
    GetDlgItemTextW(message, 1045, text, 64);
    EXPECT_EQ(std::u16string(text), u"请先安装AudioDll.dll，否则声音将不正常！");
    DestroyWindow(message);
}

}  // namespace
