// Soft-key bars read from resources, and the rules of their pop-up menus.
#include <gtest/gtest.h>

#include "platform/shell/popup_menu_state.h"
#include "platform/shell/shell_layout.h"
#include "platform/shell/soft_key_bar_template.h"
#include "shell_test_support.h"
#include "winres.h"

namespace shell_test {
namespace {

using platform::MenuEntries;
using platform::PopupMenuState;
using platform::ShellLayout;
using platform::SoftKeyBarTemplate;

// For returns a layout by value, so the rectangles can be compared without a window. The two
// equalities on the bars make title bar, dialog area and soft-key bar meet edge to edge, with no
// gap and no overlap.
TEST(ShellLayoutTest, BarsLeaveTheDialogAreaOfEachScreen) {
    struct Case {
        int width, height, clientWidth, clientHeight;
    };
    // The width is never reduced. In height the two bars together take 54 rows on the first two
    // screens (320 - 266 and 240 - 186) and 40 on the smallest (220 - 180).
    const Case cases[] = {{240, 320, 240, 266}, {320, 240, 320, 186}, {176, 220, 176, 180}};
    for (const Case& c : cases) {
        const RECT client = ShellLayout::For(c.width, c.height).Client();
        EXPECT_EQ(client.right - client.left, c.clientWidth) << c.width << "x" << c.height;
        EXPECT_EQ(client.bottom - client.top, c.clientHeight) << c.width << "x" << c.height;
        const ShellLayout layout = ShellLayout::For(c.width, c.height);
        EXPECT_EQ(layout.SoftKeyBar().top, client.bottom);
        EXPECT_EQ(layout.TitleBar().bottom, client.top);
    }
    // A screen too small for both bars keeps them inside it.
    const ShellLayout tiny = ShellLayout::For(100, 30);
    // The bars have to shrink until their sum fits the 30 rows. The dialog area may then be empty,
    // but its bottom must not lie above its top, or its height would come out negative.
    EXPECT_LE(tiny.titleHeight + tiny.barHeight, 30);
    EXPECT_GE(tiny.Client().bottom, tiny.Client().top);
}

TEST(SoftKeyBarTemplateTest, KeysTakeTheirTextsCommandsAndPopups) {
    // Starts nonzero so that the check for 0 below proves that a successful load writes the code
    // and does not merely leave it alone.
    DWORD error = 1;
    auto bar = SoftKeyBarTemplate::Load(TestModule(), kBarMain, error);
    ASSERT_TRUE(bar) << error;
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(bar->menuId, 102u);
    ASSERT_EQ(bar->keys.size(), 2u);
    EXPECT_EQ(bar->keys[0].command, 40007u);
    EXPECT_EQ(bar->keys[0].text, u"隐藏");
    EXPECT_FALSE(bar->keys[0].dropDown);
    EXPECT_EQ(bar->keys[1].text, u"菜单");
    EXPECT_TRUE(bar->keys[1].dropDown);
    // The size is asserted before the loop, which indexes the pop-up by the length of kMainMenu.
    ASSERT_EQ(bar->keys[1].popup.size(), std::size(kMainMenu));
    for (std::size_t i = 0; i < std::size(kMainMenu); ++i) {
        EXPECT_EQ(bar->keys[1].popup[i].id, kMainMenu[i]) << i;
        // An id of 0 in kMainMenu stands for a separator, so the separators must sit at exactly
        // those positions and nowhere else.
        EXPECT_EQ(bar->keys[1].popup[i].separator, kMainMenu[i] == 0) << i;
    }

    // Keys without string ids take the text of their menu entry, or of their pop-up.
    auto fromMenu = SoftKeyBarTemplate::Load(TestModule(), kBarMenuText, error);
    ASSERT_TRUE(fromMenu);
    EXPECT_EQ(fromMenu->keys[0].text, u"隐藏");
    EXPECT_EQ(fromMenu->keys[1].text, u"更多");

    auto grayed = SoftKeyBarTemplate::Load(TestModule(), kBarGrayed, error);
    ASSERT_TRUE(grayed);
    // A disabled key and a grayed row are kept apart: the first is a flag of the key itself, the
    // second a flag of one entry in the pop-up of another key.
    EXPECT_FALSE(grayed->keys[0].enabled);
    EXPECT_TRUE(grayed->keys[1].popup[1].grayed);
}

TEST(SoftKeyBarTemplateTest, MissingOrMalformedBarsAreRefused) {
    struct Case {
        HINSTANCE module;
        UINT bar;
        DWORD error;
    };
    const Case cases[] = {
        {TestModule(), 999, ERROR_RESOURCE_NAME_NOT_FOUND},          // no such bar
        {TestModule(), kBarShort, ERROR_INVALID_DATA},               // fewer keys than it says
        {TestModule(), kBarNoPopup, ERROR_RESOURCE_NAME_NOT_FOUND},  // its pop-up is missing
        {reinterpret_cast<HINSTANCE>(0x5150), kBarOk, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Reset for each case to 0, which is no failure code, so every refusal has to store its
        // own reason and cannot pass on that of the case before.
        DWORD error = 0;
        EXPECT_FALSE(SoftKeyBarTemplate::Load(c.module, c.bar, error)) << c.bar;
        EXPECT_EQ(error, static_cast<DWORD>(c.error)) << c.bar;
    }
}

// The result of Load is used unchecked, so kBarMain must be loadable. The entries are returned by
// value because the bar they belong to is a temporary that ends with the statement.
MenuEntries MainMenu() {
    DWORD error = 0;
    return SoftKeyBarTemplate::Load(TestModule(), kBarMain, error)->keys[1].popup;
}

TEST(PopupMenuStateTest, KeysMoveOverChoosableRowsAndChoose) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        PopupMenuState::Outcome last;
        UINT chosen;
    };
    using Outcome = PopupMenuState::Outcome;
    // Six presses of VK_DOWN come back to 40009, so six rows can be chosen, which agrees with
    // digit 6 taking the last one and 8 taking none. The separator has no number. A digit without
    // a row still counts as the menu's own key and gives Moved, whereas VK_F6 gives Ignored.
    const Case cases[] = {
        {"action at once", {VK_RETURN}, Outcome::Chosen, 40009},
        {"down skips the separator", {VK_DOWN, VK_RETURN}, Outcome::Chosen, 40062},
        {"up wraps to the last", {VK_UP, VK_RETURN}, Outcome::Chosen, 40008},
        {"down wraps to the first",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         Outcome::Chosen,
         40009},
        {"digit 3 is the third row", {'3'}, Outcome::Chosen, 40046},
        {"digit 6 is the last row", {'6'}, Outcome::Chosen, 40008},
        {"digit beyond the rows", {'8'}, Outcome::Moved, 0},
        {"back closes", {VK_DOWN, VK_TBACK}, Outcome::Closed, 0},
        {"other keys are not the menu's", {VK_F6}, Outcome::Ignored, 0},
    };
    for (const Case& c : cases) {
        PopupMenuState state(MainMenu());
        Outcome outcome = Outcome::Ignored;
        // Only the outcome of the last key is kept; the keys before it just bring the menu into
        // position.
        for (UINT vk : c.keys) outcome = state.Key(vk);
        EXPECT_EQ(outcome, c.last) << c.name;
        // An id is compared only after Chosen; the 0 in the other cases is a filler.
        if (c.last == Outcome::Chosen) {
            EXPECT_EQ(state.chosen(), c.chosen) << c.name;
        }
    }
}

TEST(PopupMenuStateTest, GrayedRowsAreNumberedButNotChosen) {
    DWORD error = 0;
    PopupMenuState state(SoftKeyBarTemplate::Load(TestModule(), kBarGrayed, error)->keys[1].popup);
    // NumberOf takes an index from zero and gives a number from one: the grayed row at index 1
    // keeps number 2, so the row after it is still reached with 3.
    EXPECT_EQ(state.NumberOf(1), 2);
    EXPECT_EQ(state.Key('2'), PopupMenuState::Outcome::Moved);
    EXPECT_EQ(state.Key(VK_DOWN), PopupMenuState::Outcome::Moved);
    EXPECT_EQ(state.selected(), 2);  // past the grayed row
    EXPECT_EQ(state.Key(VK_RETURN), PopupMenuState::Outcome::Chosen);
    EXPECT_EQ(state.chosen(), 303u);

    PopupMenuState empty(MenuEntries{});
    // With no rows there is no selection, shown as -1. The keys are still taken by the menu, and
    // Return gives Moved because there is nothing to choose.
    EXPECT_EQ(empty.selected(), -1);
    EXPECT_EQ(empty.Key(VK_DOWN), PopupMenuState::Outcome::Moved);
    EXPECT_EQ(empty.Key(VK_RETURN), PopupMenuState::Outcome::Moved);
}

}  // namespace
}  // namespace shell_test
