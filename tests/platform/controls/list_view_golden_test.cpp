/*
 * Renders the program's main dialog with a filled task list and compares the result with a stored
 * picture. The dialog comes from the program's own template, is sized, filled and given key
 * presses, and is then read from the composed screen. A few pixels of the selected row are checked
 * first, so that a broken highlight is named before the whole image is compared.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_manager.h"
#include "testing/golden_image.h"
#include "tests/platform/controls/program_dialog_fixture.h"
#include "winuser.h"

namespace {

using controls_test::ProgramDialogTest;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Keeps the list as wide as the client area and 2 pixels shorter: a client height of 266 gives
// 264. Returning FALSE for WM_INITDIALOG keeps the dialog manager from choosing the focus, which
// the test sets itself.
INT_PTR MainProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_SIZE) {
        MoveWindow(GetDlgItem(hDlg, 1013), 0, 0, LOWORD(lParam), HIWORD(lParam) - 2, FALSE);
        return TRUE;
    }
    return message == WM_INITDIALOG ? FALSE : FALSE;
}

class ListViewGoldenTest : public ProgramDialogTest {};

// The main window of 240 × 320 (its 240 × 266 client area): twelve rows with the built-in
// icons, the third row selected.
TEST_F(ListViewGoldenTest, TwelveRowTaskListWithIconsAndASelectedRow) {
    HWND hDlg = CreateDialogParamW(Program(), MAKEINTRESOURCEW(101), nullptr, MainProc, 0);
    ASSERT_NE(hDlg, nullptr);
    MoveWindow(hDlg, 0, 0, 240, 266, FALSE);
    ShowWindow(hDlg, SW_SHOW);
    SetForegroundWindow(hDlg);
    FillTaskList(hDlg);
    SetRow(hDlg, 0, 1, u"鸣钟精灵 -> 06:00 - 22:00");
    SetRow(hDlg, 1, 3, u"个性闹钟 -> 07:30");
    SetRow(hDlg, 2, 2, u"自动飞行 -> 23:00 - 06:30");
    SetRow(hDlg, 3, 4, u"定时重启 -> 08:00");
    SetRow(hDlg, 4, 5, u"定时关机 -> 23:30");
    SetRow(hDlg, 5, 6, u"情景模式 -> 09:00 - 18:00");
    SetRow(hDlg, 11, 7, u"5.任务声音");
    HWND list = GetDlgItem(hDlg, 1013);
    SetFocus(list);
    // From row 0, two steps down end on row 2, the row checked below.
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);

    UpdateWindow(hDlg);
    platform::Surface screen;
    platform::WindowManager::Instance().ComposeScreen(screen);
    ASSERT_GE(screen.width(), 240);
    ASSERT_GE(screen.height(), 266);
    platform::Surface window(240, 266);
    // The dialog sits at the screen's origin, so coordinates match; the mask drops the top byte,
    // which would upset the comparisons.
    for (int y = 0; y < 266; ++y)
        for (int x = 0; x < 240; ++x) window.Set(x, y, screen.At(x, y) & 0xFFFFFF);

    // The selected row is highlighted across the whole row, the others are not, and the
    // white of the tiles lets the highlight through.
    RECT row;
    // The message reads the wanted part of the item from `left` before it overwrites the
    // rectangle.
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    // A COLORREF holds red in its low byte, the surface holds blue there.
    const std::uint32_t highlight = platform::XrgbFromColorref(GetSysColor(COLOR_HIGHLIGHT));
    const int middle = static_cast<int>(row.top) + 11;
    EXPECT_EQ(window.At(235, middle), highlight);
    EXPECT_EQ(window.At(1, middle), highlight) << "the icon column too";
    EXPECT_EQ(window.At(235, static_cast<int>(row.top) - 2), kWhite);

    EXPECT_TRUE(testing_support::MatchesGolden(
        window, testing_support::SourceTestPath("platform/controls/golden/task_list_240x266.png")));
    DestroyWindow(hDlg);
}

}  // namespace
