// A modal dialog set up the way the program's dialogs are: full screen, a bar of its own
// with Back taken over, closed from its menu.
#include <atomic>

#include "platform/shell/menu_bar_registry.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

// Guards g_seen, which the dialog procedure appends to while the dialog runs and the test body
// clears and compares.
std::mutex g_lock;
std::vector<Message> g_seen;
HWND g_bar = nullptr;

INT_PTR CALLBACK ProgramStyleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO init;
            init.dwMask = SHIDIM_FLAGS;
            init.hDlg = dialog;
            init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
            if (!SHInitDialog(&init)) return FALSE;
            SHMENUBARINFO bar;
            bar.cbSize = SHMENUBARINFO_PHONE_SIZE;
            bar.hwndParent = dialog;
            bar.nToolBarId = kBarMain;
            bar.hInstRes = TestModule();
            if (!SHCreateMenuBar(&bar)) return FALSE;
            g_bar = bar.hwndMB;
            // The mask and the flags name the same two bits, so Back loses its default handling
            // and arrives in this procedure as WM_HOTKEY.
            SendMessageW(
                bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
            SetWindowTextW(dialog, u"鸣钟精灵 ");
            return FALSE;
        }
        case WM_HOTKEY:
        case WM_COMMAND: {
            {
                // The inner scope drops the lock before the calls below. They can send messages
                // back into this procedure, and std::mutex cannot be taken twice by one thread.
                std::lock_guard guard(g_lock);
                g_seen.push_back({message, wParam, lParam});
            }
            if (message == WM_HOTKEY) {
                // The high word holds the key and the low word the modifiers, so the press and the
                // release of Back both get past this check.
                if (HIWORD(lParam) != VK_TBACK) return FALSE;
                SHSendBackToFocusWindow(message, wParam, lParam);
            } else if (wParam == 40008) {
                DestroyWindow(g_bar);
                // 7 becomes the return value of DialogBoxIndirectParamW and so ends up in result.
                EndDialog(dialog, 7);
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

using ModalDialogTest = ShellTest;

TEST_F(ModalDialogTest, ProgramStyleDialogRunsItsMenuInsideItsModalLoop) {
    {
        std::lock_guard guard(g_lock);
        g_seen.clear();
    }
    g_bar = nullptr;
    // -2 is neither the 7 of a normal close nor the -1 of a dialog that could not be made.
    std::atomic<INT_PTR> result{-2};
    StartOnProgram([&] {
        DLGTEMPLATE tmpl;
        tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        tmpl.cx = 100;
        tmpl.cy = 100;
        tmpl.pointSize = 9;
        tmpl.typeface = u"System";
        // This call blocks until EndDialog, so result changes after the menu command has run,
        // while the test body goes on sending keys.
        result = DialogBoxIndirectParamW(nullptr, &tmpl, nullptr, ProgramStyleProc, 0);
    });
    Settle();
    // The title has to match the one set in WM_INITDIALOG exactly, trailing space included.
    HWND dialog = FindWindowW(u"Dialog", u"鸣钟精灵 ");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_EQ(SHFindMenuBar(dialog), g_bar);

    // Back is recorded as two hotkeys, press and release, and leaves the dialog open.
    Key(VK_TBACK);
    Key(VK_TSOFT2);
    Key(VK_DOWN);
    // Separators take no digit: counting 报时, 声音, 设置, 信息 and 关于 as 1 to 5 makes 退出 the sixth entry,
    // command 40008.
    Key('6');  // "退出"
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(g_bar));
    EXPECT_EQ(platform::MenuBarRegistry::Instance().Find(g_bar), nullptr);
    const std::vector<Message> expected = {
        {WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK)},
        {WM_HOTKEY, VK_TBACK, MAKELPARAM(MOD_KEYUP, VK_TBACK)},
        {WM_COMMAND, 40008, 0},
    };
    std::lock_guard guard(g_lock);
    EXPECT_EQ(g_seen, expected) << "expected" << Describe(expected) << "\nactual"
                                << Describe(g_seen);
}

}  // namespace
}  // namespace shell_test
