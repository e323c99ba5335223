// The dialog framework: what InitDialog makes of a dialog, what Close gives back, the
// active dialog through nested dialogs, and the Back-key rule.
#include <gtest/gtest.h>

#include <string>

#include "app/app_helpers.h"
#include "app/my_dialog.h"
#include "app/program_fixture.h"
#include "aygshell.h"
#include "platform/kernel/module_registry.h"

namespace {

using app_testing::FindDialog;

// Opens the dialog's child (posted by the tests).
#define WM_OPEN_CHILD (WM_APP + 1)

// A dialog class of the framework's pattern with its template, bar and title chosen per
// object. Nested dialogs of it are open at once, so each window keeps its object.
class CTestDlg : public MyDialog {
public:
    CTestDlg(UINT uMenuBarId, const WCHAR* pszTitle, bool bPopup)
        : m_uMenuBarId(uMenuBarId), m_strTitle(pszTitle) {
        m_template.style = DS_SETFONT | (bPopup ? WS_POPUP | WS_CAPTION | WS_SYSMENU : 0);
        m_template.cx = 100;
        m_template.cy = 100;
        m_template.pointSize = 9;
        m_template.typeface = u"System";
    }

    INT_PTR DoModal(HWND hwndOwner) {
        return DialogBoxIndirectParamW(g_hInstance, &m_template, hwndOwner, TestDlgProc,
                                       reinterpret_cast<LPARAM>(this));
    }

    static INT_PTR TestDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongW(hDlg, DWL_USER, lParam);
            auto* pDlg = reinterpret_cast<CTestDlg*>(lParam);
            pDlg->m_bInitResult =
                pDlg->InitDialog(hDlg, pDlg->m_uMenuBarId, pDlg->m_strTitle.c_str());
            if (!pDlg->m_bInitResult) pDlg->Close(hDlg, -1);
            return FALSE;
        }
        auto* pDlg = reinterpret_cast<CTestDlg*>(GetWindowLongW(hDlg, DWL_USER));
        if (pDlg == nullptr) return FALSE;
        switch (message) {
            case WM_HOTKEY:
                pDlg->m_nHotKeys++;
                return OnBackKey(wParam, lParam);
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) pDlg->Close(hDlg, 0);
                return TRUE;
            case WM_OPEN_CHILD:
                if (pDlg->m_pChild != nullptr) pDlg->m_nChildResult = pDlg->m_pChild->DoModal(hDlg);
                return TRUE;
            default:
                return FALSE;
        }
    }

    UINT m_uMenuBarId;
    std::u16string m_strTitle;
    DLGTEMPLATE m_template;
    CTestDlg* m_pChild = nullptr;
    BOOL m_bInitResult = FALSE;
    INT_PTR m_nChildResult = 99;
    int m_nHotKeys = 0;
};

class MyDialogTest : public app_testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        g_hInstance = platform::ProgramInstance();
    }
};

TEST_F(MyDialogTest, TheActiveDialogFollowsNestedDialogsAndComesBackToEachOwner) {
    // Like the main window: no pop-up, no bar of its own; then an editor with OK and
    // Cancel over it, and a message box over that.
    CTestDlg outer(0, u"外层 ", false);
    CTestDlg middle(107, u"中层 ", true);
    CTestDlg inner(104, u"内层 ", true);
    outer.m_pChild = &middle;
    middle.m_pChild = &inner;

    INT_PTR outerResult = 99;
    RunBeside(
        [&] {
            Sleep(100);
            HWND hOuter = FindDialog(u"外层 ");
            ASSERT_NE(hOuter, nullptr);
            EXPECT_EQ(g_hwndActiveDlg, hOuter);
            EXPECT_EQ(outer.m_hwndParent, nullptr);

            PostMessageW(hOuter, WM_OPEN_CHILD, 0, 0);
            Sleep(100);
            HWND hMiddle = FindDialog(u"中层 ");
            ASSERT_NE(hMiddle, nullptr);
            EXPECT_EQ(g_hwndActiveDlg, hMiddle);
            EXPECT_EQ(middle.m_hwndParent, hOuter);

            PostMessageW(hMiddle, WM_OPEN_CHILD, 0, 0);
            Sleep(100);
            HWND hInner = FindDialog(u"内层 ");
            ASSERT_NE(hInner, nullptr);
            EXPECT_EQ(g_hwndActiveDlg, hInner);
            EXPECT_EQ(inner.m_hwndParent, hMiddle);
            HWND hInnerBar = inner.m_hwndMenuBar;

            PostMessageW(hInner, WM_COMMAND, IDOK, 0);
            Sleep(100);
            EXPECT_EQ(FindDialog(u"内层 "), nullptr);
            EXPECT_FALSE(IsWindow(hInnerBar)) << "Close destroys the bar";
            EXPECT_EQ(g_hwndActiveDlg, hMiddle);

            PostMessageW(hMiddle, WM_COMMAND, IDCANCEL, 0);
            Sleep(100);
            EXPECT_EQ(g_hwndActiveDlg, hOuter);

            PostMessageW(hOuter, WM_COMMAND, IDOK, 0);
        },
        [&] { outerResult = outer.DoModal(nullptr); });

    // OK and Cancel alike end with 0; the outcome of a dialog is never its EndDialog value.
    EXPECT_EQ(outerResult, 0);
    EXPECT_EQ(middle.m_nChildResult, 0);
    EXPECT_EQ(outer.m_nChildResult, 0);
    EXPECT_EQ(g_hwndActiveDlg, nullptr);
}

TEST_F(MyDialogTest, InitDialogFillsTheScreenSetsTheTitleAndMakesTheBar) {
    CTestDlg plain(0, u"无键 ", true);
    CTestDlg withBar(107, u"有键 ", true);
    plain.m_pChild = &withBar;
    RunBeside(
        [&] {
            Sleep(100);
            HWND hPlain = FindDialog(u"无键 ");
            ASSERT_NE(hPlain, nullptr);
            EXPECT_TRUE(plain.m_bInitResult);
            EXPECT_EQ(plain.m_hwndDlg, hPlain);
            // Bar 0: neither a bar nor a Back takeover.
            EXPECT_EQ(plain.m_hwndMenuBar, nullptr);
            EXPECT_EQ(SHFindMenuBar(hPlain), nullptr);
            // Full screen between the title bar and the soft-key bar.
            RECT rc;
            GetWindowRect(hPlain, &rc);
            EXPECT_EQ(rc.right - rc.left, 240);
            EXPECT_EQ(rc.bottom - rc.top, 266);

            PostMessageW(hPlain, WM_OPEN_CHILD, 0, 0);
            Sleep(100);
            HWND hBar = FindDialog(u"有键 ");
            ASSERT_NE(hBar, nullptr);
            EXPECT_NE(withBar.m_hwndMenuBar, nullptr);
            EXPECT_EQ(SHFindMenuBar(hBar), withBar.m_hwndMenuBar);
            HWND hMenuBar = withBar.m_hwndMenuBar;
            PostMessageW(hBar, WM_COMMAND, IDOK, 0);
            Sleep(100);
            EXPECT_FALSE(IsWindow(hMenuBar));
            EXPECT_EQ(withBar.m_hwndMenuBar, nullptr);
            PostMessageW(hPlain, WM_COMMAND, IDOK, 0);
        },
        [&] { plain.DoModal(nullptr); });
}

TEST_F(MyDialogTest, AFailedInitDialogLeavesTitleAndActiveDialogAndClosesWithMinusOne) {
    CTestDlg owner(0, u"主窗 ", false);
    CTestDlg broken(999, u"坏的 ", true);  // no bar 999 in the resources
    owner.m_pChild = &broken;
    RunBeside(
        [&] {
            Sleep(100);
            HWND hOwner = FindDialog(u"主窗 ");
            ASSERT_NE(hOwner, nullptr);
            PostMessageW(hOwner, WM_OPEN_CHILD, 0, 0);
            Sleep(100);
            // The broken dialog has ended; it never set its title nor became active, and
            // with no owner noted it handed back no active dialog.
            EXPECT_FALSE(broken.m_bInitResult);
            EXPECT_EQ(FindDialog(u"坏的 "), nullptr);
            EXPECT_EQ(broken.m_hwndParent, nullptr);
            EXPECT_EQ(g_hwndActiveDlg, nullptr);
            EXPECT_EQ(owner.m_nChildResult, -1);
            PostMessageW(hOwner, WM_COMMAND, IDOK, 0);
        },
        [&] { owner.DoModal(nullptr); });
}

TEST_F(MyDialogTest, BackIsPassedOnAndKeepsTheDialogOpenOtherHotkeysAreNotHandled) {
    EXPECT_TRUE(OnBackKey(0, MAKELPARAM(0, VK_TBACK)));
    EXPECT_TRUE(OnBackKey(0, MAKELPARAM(MOD_KEYUP, VK_TBACK)));
    EXPECT_FALSE(OnBackKey(1001, MAKELPARAM(MOD_KEYUP, 131)));
    EXPECT_FALSE(OnBackKey(0, MAKELPARAM(0, VK_TSOFT1)));

    // Pressed on the keypad, Back reaches a dialog with a bar as a hotkey, and the dialog
    // stays.
    CTestDlg dlg(104, u"返回键 ", true);
    RunBeside(
        [&] {
            Sleep(100);
            HWND hDlg = FindDialog(u"返回键 ");
            ASSERT_NE(hDlg, nullptr);
            keybd_event(VK_TBACK, 0, 0, 0);
            keybd_event(VK_TBACK, 0, KEYEVENTF_KEYUP, 0);
            Sleep(100);
            EXPECT_GT(dlg.m_nHotKeys, 0);
            EXPECT_TRUE(IsWindow(hDlg));
            EXPECT_TRUE(IsWindowVisible(hDlg));
            PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
        },
        [&] { dlg.DoModal(nullptr); });
}

}  // namespace
