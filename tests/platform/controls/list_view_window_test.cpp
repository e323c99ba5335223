/*
 * Drives a report-style list view through window messages and checks its return values, the
 * notifications its parent receives, the pixels it draws and its entry in the window dump. Most
 * tests start from FillTaskList, which builds a filled, focused list and then empties the
 * recording, so that only the action under test is left to compare. The parent's window procedure
 * writes into the recording behind CurrentRecording, and SameNotices checks it against an ordered
 * list of expected notices. That recording is shared state, so a test that does further set-up or
 * a second action clears the notices again in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/gdi/surface.h"
#include "platform/user/window_manager.h"
#include "tests/platform/controls/control_window_fixture.h"
#include "tests/platform/controls/controls_test_support.h"
#include "winuser.h"

namespace {

using controls_test::ControlWindowTest;
using controls_test::CurrentRecording;
using controls_test::Notice;
using controls_test::SameNotices;

constexpr DWORD kMainListStyle =
    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER;
// Selection and focus are separate state bits, yet they travel together in one message here, so a
// row that gains both is expected to report one change and not two.
constexpr int kBoth = LVIS_SELECTED | LVIS_FOCUSED;

// `from` and `to` are the old and new state bits. A -1 in either leaves that field unchecked,
// because Notice::Matches treats -1 in an expected notice as "any".
Notice Changing(int item, int from, int to) { return {LVN_ITEMCHANGING, item, from, to}; }
Notice Changed(int item, int from, int to) { return {LVN_ITEMCHANGED, item, from, to}; }
// The key is set by name because it comes after the item and state fields, which stay at -1 and so
// are not compared.
Notice Key(int vk) {
    Notice n;
    n.code = LVN_KEYDOWN;
    n.key = vk;
    return n;
}
// Leaving out the item accepts the code for any item.
Notice Code(UINT code, int item = -1) { return {code, item}; }

class ListViewWindowTest : public ControlWindowTest {
protected:
    // The main window's task list: two columns, `rows` rows, row 0 selected and focused.
    HWND FillTaskList(int rows, DWORD style = kMainListStyle, int height = 264) {
        HWND list = CreateList(style, height);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
        // The two columns are 27 and 240 - 27 = 213 wide and so fill a width of 240.
        // ColumnsAndColours and the row bounds test rely on these numbers.
        LVCOLUMNW column;
        column.mask = LVCF_WIDTH;
        column.cx = 27;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        column.cx = 240 - 27;
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        for (int r = 0; r < rows; ++r) {
            LVITEMW item;
            item.mask = LVIF_IMAGE;
            item.iItem = r;
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        LVITEMW state;
        // LVM_SETITEMSTATE takes the row from wParam and changes just the bits named in stateMask,
        // so the mask has to carry both bits as well.
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SetFocus(list);
        // Clearing comes last because the inserts, the selection and the focus change can all
        // notify the parent. A clear placed earlier would leave set-up notices in front of those a
        // test expects.
        CurrentRecording().notices.clear();
        return list;
    }

    static int Mark(HWND list) {
        return static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
    }
    // The search starts at -1, which means before row 0, so row 0 itself can be found. The result
    // is the first selected row, or -1 when there is none.
    static int Selected(HWND list) {
        return static_cast<int>(
            SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // The key is sent, not posted: the list has handled it and the parent has recorded its notices
    // when this returns. No key-up follows.
    static void Press(HWND list, UINT vk) { SendMessageW(list, WM_KEYDOWN, vk, 0); }
};

TEST_F(ListViewWindowTest, FillingTellsTheParentOfEveryItemAndTheFirstSelection) {
    // The list is filled by hand because FillTaskList would clear the very notices this test is
    // about.
    HWND list = CreateList(kMainListStyle);
    SetFocus(list);
    CurrentRecording().notices.clear();
    for (int r = 0; r < 3; ++r) {
        LVITEMW item;
        item.mask = LVIF_IMAGE;
        item.iItem = r;
        // An insert answers with the index the new row received, here 0, 1 and 2 as each row goes
        // to the end.
        EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), r);
    }
    LVITEMW state;
    state.state = state.stateMask = kBoth;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    // Each insert gives one notice. The state message then gives a single pair from 0 to kBoth,
    // with the changing notice ahead of the changed one.
    EXPECT_TRUE(SameNotices({Code(LVN_INSERTITEM, 0), Code(LVN_INSERTITEM, 1),
                             Code(LVN_INSERTITEM, 2), Changing(0, 0, kBoth), Changed(0, 0, kBoth)},
                            CurrentRecording().notices));
    EXPECT_TRUE(CurrentRecording().headersMatch) << "hwndFrom and idFrom name the list";
    // No LVM_SETSELECTIONMARK was sent: selecting and focusing row 0 is enough to put the mark
    // there.
    EXPECT_EQ(Mark(list), 0);
}

TEST_F(ListViewWindowTest, KeysNotifyTheParentInOrder) {
    struct Case {
        const char* name;
        int focusBefore;
        UINT vk;
        std::vector<Notice> expected;
        int selectedAfter;
    };
    // The key itself is reported first. Then the old row loses both bits before the new row gains
    // them: down from row 0 gives row 0 from kBoth to 0, then row 1 from 0 to kBoth. Keys that
    // move nothing add no state notices, and Return reports NM_RETURN before LVN_ITEMACTIVATE.
    // With 12 rows the last index is 11.
    const std::vector<Case> cases = {
        {"down moves selection and focus",
         0,
         VK_DOWN,
         {Key(VK_DOWN), Changing(0, kBoth, 0), Changed(0, kBoth, 0), Changing(1, 0, kBoth),
          Changed(1, 0, kBoth)},
         1},
        {"up from the second row",
         1,
         VK_UP,
         {Key(VK_UP), Changing(1, kBoth, 0), Changed(1, kBoth, 0), Changing(0, 0, kBoth),
          Changed(0, 0, kBoth)},
         0},
        {"up on the first row does not wrap", 0, VK_UP, {Key(VK_UP)}, 0},
        {"down on the last row does not wrap", 11, VK_DOWN, {Key(VK_DOWN)}, 11},
        {"the action key",
         4,
         VK_RETURN,
         {Key(VK_RETURN), Code(NM_RETURN, 4), Code(LVN_ITEMACTIVATE, 4)},
         4},
        {"a digit is only reported", 2, u'3', {Key(u'3')}, 2},
        {"left is only reported", 2, VK_LEFT, {Key(VK_LEFT)}, 2},
    };
    for (const Case& c : cases) {
        HWND list = FillTaskList(12);
        // FillTaskList leaves row 0 selected, so other starting rows need a move first. The list
        // is single-selection, so row 0 gives up its selection without being told to.
        if (c.focusBefore != 0) {
            LVITEMW state;
            state.state = state.stateMask = kBoth;
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(c.focusBefore),
                         reinterpret_cast<LPARAM>(&state));
            // The mark is placed explicitly so that every case starts with mark, focus and
            // selection on the same row.
            SendMessageW(list, LVM_SETSELECTIONMARK, 0, c.focusBefore);
            CurrentRecording().notices.clear();
        }
        Press(list, c.vk);
        EXPECT_TRUE(SameNotices(c.expected, CurrentRecording().notices)) << c.name;
        // Selected returns the first match from the top, so an answer of 11 also shows that row 0
        // is no longer selected.
        EXPECT_EQ(Selected(list), c.selectedAfter) << c.name;
        EXPECT_EQ(Mark(list), c.selectedAfter) << c.name << ": the mark follows the keys";
        DestroyWindow(list);
    }
}

TEST_F(ListViewWindowTest, TheParentCanRefuseAChange) {
    HWND list = FillTaskList(5);
    // The recording parent now answers TRUE to LVN_ITEMCHANGING for row 1. It still records that
    // notice before refusing, which is why the expected list ends with it.
    CurrentRecording().refuseItem = 1;
    Press(list, VK_DOWN);
    // Row 0 gives up its state; row 1 is refused and nothing more is said of it.
    EXPECT_TRUE(SameNotices(
        {Key(VK_DOWN), Changing(0, kBoth, 0), Changed(0, kBoth, 0), Changing(1, 0, kBoth)},
        CurrentRecording().notices));
    // The refusal does not give row 0 its state back, so the list is left with no selection at
    // all.
    EXPECT_EQ(Selected(list), -1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, kBoth), 0);
}

TEST_F(ListViewWindowTest, AClickSelectsTheRowAndReportsIt) {
    LPARAM rowFour = MAKELPARAM(100, 4 * 16 + 5);  // rows of a list without images
    HWND list = FillTaskList(8);
    RECT rect;
    // LVM_GETITEMRECT reads the wanted part of the row from `left` and then overwrites it with the
    // result.
    rect.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&rect)));
    // The height is taken from the list because it depends on the font. Two pixels below the top
    // edge is inside row 4 whatever that height is.
    rowFour = MAKELPARAM(100, rect.top + 2);
    SendMessageW(list, WM_LBUTTONDOWN, 0, rowFour);
    SendMessageW(list, WM_LBUTTONUP, 0, rowFour);
    // The click is reported after the selection has moved, so a parent that handles NM_CLICK
    // already finds row 4 selected.
    EXPECT_TRUE(SameNotices({Changing(0, kBoth, 0), Changed(0, kBoth, 0), Changing(4, 0, kBoth),
                             Changed(4, 0, kBoth), Code(NM_CLICK, 4)},
                            CurrentRecording().notices));
    EXPECT_EQ(Mark(list), 4);

    // Below the last row: a click that names no item.
    CurrentRecording().notices.clear();
    // Rows without images are at most 20 pixels high, as RowsFollowTheImagesAndTheFont checks, so
    // eight of them end by 160. A y of 250 is below them but still inside the 264-pixel list.
    SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 250));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(100, 250));
    EXPECT_TRUE(SameNotices({Code(NM_CLICK, -1)}, CurrentRecording().notices));
    // A click on empty space keeps the old selection.
    EXPECT_EQ(Selected(list), 4);
}

TEST_F(ListViewWindowTest, DeletingTellsTheParent) {
    HWND list = FillTaskList(3);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
    // Row 7 does not exist, so the call fails and must leave no notice behind.
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 7, 0));
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    // Deleting row 1 of three leaves rows 0 and 1. Deleting all is announced once and then row by
    // row from the last to the first, hence 1 before 0. The row notices follow because the parent
    // answers 0 to LVN_DELETEALLITEMS.
    EXPECT_TRUE(SameNotices({Code(LVN_DELETEITEM, 1), Code(LVN_DELETEALLITEMS, -1),
                             Code(LVN_DELETEITEM, 1), Code(LVN_DELETEITEM, 0)},
                            CurrentRecording().notices));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(Mark(list), -1);
}

// Rows are as high as the taller of the font and the images plus one: the main window's
// 21-pixel images give the twelve rows of 240 × 320 and the eight of the smaller screens.
TEST_F(ListViewWindowTest, RowsFollowTheImagesAndTheFont) {
    struct Case {
        int listHeight;
        int perPage;
    };
    // Only whole rows count. With 22-pixel rows, 264 / 22 is exactly 12, while 178 / 22 and 184 /
    // 22 both round down to 8.
    const Case cases[] = {{264, 12}, {178, 8}, {184, 8}};
    for (const Case& c : cases) {
        HWND list = FillTaskList(12, kMainListStyle, c.listHeight);
        HIMAGELIST images = ImageList_Create(21, 21, ILC_MASK | ILC_PALETTE, 6, 0);
        // The answer is the image list that was set before, and a new list has none.
        EXPECT_EQ(
            SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
        EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), c.perPage) << c.listHeight;
        RECT rect;
        rect.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
        // Row 1 covers 22 up to 44, one row height of 21 + 1 below the top of the list.
        EXPECT_EQ(rect.top, 22);
        EXPECT_EQ(rect.bottom, 44);
        EXPECT_EQ(rect.right, 240) << "across both columns";
        // The last call left a coordinate in `left`, so the part to ask for must be set again.
        rect.left = LVIR_ICON;
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(rect.left, 2);
        EXPECT_EQ(rect.right - rect.left, 21);
        DestroyWindow(list);  // takes its image list with it
    }

    // Without images the font decides: "System" 9 pt is about 12 pixels.
    HWND list = FillTaskList(3);
    RECT rect;
    rect.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // A range is checked since the font's height is only known roughly: about 12 pixels plus one
    // gives the lower limit.
    EXPECT_GE(rect.bottom - rect.top, 13);
    EXPECT_LE(rect.bottom - rect.top, 20);
}

TEST_F(ListViewWindowTest, KeysScrollToKeepTheFocusShown) {
    HWND list = FillTaskList(20, kMainListStyle, 178);
    HIMAGELIST images = ImageList_Create(21, 21, ILC_MASK, 6, 0);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    // The list shows 178 / 22 = 8 whole rows. Ten steps down reach row 10, and the list scrolls
    // just far enough to make it the last one shown: 10 - 8 + 1 = 3 on top.
    for (int i = 0; i < 10; ++i) Press(list, VK_DOWN);
    EXPECT_EQ(Selected(list), 10);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 3);
    // Nine steps up lead to row 1. It lies above the top row 3, so the list scrolls until row 1 is
    // itself on top.
    for (int i = 0; i < 9; ++i) Press(list, VK_UP);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1);
    // Row 19 is the last of 20 and becomes the bottom row, so the top is 19 - 7 = 12. Row 20 is
    // out of range and is refused.
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 19, FALSE));
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 12);
    EXPECT_FALSE(SendMessageW(list, LVM_ENSUREVISIBLE, 20, FALSE));
}

TEST_F(ListViewWindowTest, ItemsAndSubItemTextsRoundTrip) {
    HWND list = FillTaskList(12);
    std::u16string text = u"鸣钟精灵 -> 06:00 - 22:00";
    LVITEMW set;
    set.iSubItem = 1;
    set.pszText = text.data();
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&set)));
    LVITEMW image;
    image.mask = LVIF_IMAGE;
    image.iItem = 0;
    image.iImage = 1;
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image)));
    // Two messages were sent but one pair is expected, so setting the text adds no notice. The -1
    // values leave the states unchecked.
    EXPECT_TRUE(SameNotices({Changing(0, -1, -1), Changed(0, -1, -1)}, CurrentRecording().notices))
        << "a new image is a change of the item";

    WCHAR buffer[260] = {};
    LVITEMW get;
    get.iSubItem = 1;
    get.pszText = buffer;
    get.cchTextMax = 260;
    // The returned length does not count the terminator.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&get)),
              static_cast<LRESULT>(text.size()));
    EXPECT_EQ(std::u16string(buffer), text);
    // A short buffer gets what fits, terminated.
    get.cchTextMax = 5;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&get)), 4);
    EXPECT_EQ(std::u16string(buffer), u"鸣钟精灵");

    LVITEMW item;
    item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM | LVIF_TEXT;
    item.iItem = 0;
    // For LVIF_STATE the caller names the bits it wants in stateMask.
    item.stateMask = kBoth;
    item.pszText = buffer;
    item.cchTextMax = 260;
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.state, static_cast<UINT>(kBoth));
    // The buffer still held the four characters from the short read, so an empty string shows that
    // the list wrote to it.
    EXPECT_EQ(std::u16string(buffer), u"") << "column 0 carries no text";
    item.iItem = 12;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A null item pointer is answered with FALSE.
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, 0));

    // A text the parent would supply on demand shows as empty instead of being read.
    LVITEMW callback;
    callback.iSubItem = 1;
    // LPSTR_TEXTCALLBACKW is a marker value in place of a pointer. Reading text through it would
    // be an invalid memory access.
    callback.pszText = LPSTR_TEXTCALLBACKW;
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&callback)));
    get.cchTextMax = 260;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&get)), 0);
}

TEST_F(ListViewWindowTest, ColumnsAndColours) {
    HWND list = FillTaskList(2);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 213);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(100, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    // The last column filling what the others leave.
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 213);
    // The last column goes first, so column 0 keeps its index. The third delete fails because no
    // column is left.
    EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 1, 0));
    EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETECOLUMN, 0, 0));

    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(SendMessageW(list, LVM_SETTEXTCOLOR, 0, GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0)),
              GetSysColor(COLOR_ACTIVECAPTION));
    // The answer is the style before the call, so the value FillTaskList set comes back while 0
    // takes its place.
    EXPECT_EQ(SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT)
        << "mask 0 replaces the whole style";
    EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), 0);
}

TEST_F(ListViewWindowTest, TheSelectionShowsByFocusAndStyle) {
    struct Case {
        const char* name;
        DWORD style;
        bool focused;
        int colour;  // of the selected row's background, -1: the window's own
    };
    const Case cases[] = {
        {"focused", kMainListStyle, true, COLOR_HIGHLIGHT},
        {"shown always, without focus", kMainListStyle, false, COLOR_BTNFACE},
        {"hidden without focus", kMainListStyle & ~static_cast<DWORD>(LVS_SHOWSELALWAYS), false,
         -1},
    };
    for (const Case& c : cases) {
        HWND list = FillTaskList(3, c.style);
        std::u16string text = u"鸣钟精灵";
        LVITEMW set;
        set.iSubItem = 1;
        set.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&set));
        // FillTaskList gives the list the focus, so the unfocused cases have to move it to the
        // parent.
        SetFocus(c.focused ? list : parent_);
        // No message loop runs in this test to deliver WM_PAINT, so painting is asked for directly
        // before the screen is read.
        UpdateWindow(parent_);
        platform::Surface screen;
        platform::WindowManager::Instance().ComposeScreen(screen);
        const COLORREF expected = GetSysColor(c.colour == -1 ? COLOR_WINDOW : c.colour);
        // x = 200 is well to the right of the short text and hits plain background. With rows 13
        // to 20 pixels high, y = 5 is in row 0 and y = 25 in row 1. COLORREF keeps red in its low
        // byte, so the colour is converted before comparing, and the mask drops the pixel's top
        // byte.
        EXPECT_EQ(screen.At(200, 5) & 0xFFFFFF, platform::XrgbFromColorref(expected)) << c.name;
        EXPECT_EQ(screen.At(200, 25) & 0xFFFFFF, 0xFFFFFFu) << c.name << ": row 1 is plain";
        DestroyWindow(list);
    }
}

TEST_F(ListViewWindowTest, ReplacedImageListsAreTheCallersToDestroy) {
    HWND list = FillTaskList(1);
    HIMAGELIST first = ImageList_Create(21, 21, ILC_MASK, 6, 0);
    HIMAGELIST second = ImageList_Create(21, 21, ILC_MASK, 6, 0);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(first));
    auto old = reinterpret_cast<HIMAGELIST>(
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(second)));
    EXPECT_EQ(old, first);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
              second);
    // Once replaced, the first list is no longer the control's, so it is still alive and
    // destroying it succeeds.
    EXPECT_TRUE(ImageList_Destroy(first));
    DestroyWindow(list);
    EXPECT_FALSE(ImageList_Destroy(second)) << "the list took its own image list along";
}

TEST_F(ListViewWindowTest, TheWindowDumpShowsItemsAndSelection) {
    HWND list = FillTaskList(3);
    std::u16string text = u"个性闹钟 -> 07:30";
    LVITEMW set;
    set.iSubItem = 1;
    set.pszText = text.data();
    SendMessageW(list, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&set));
    Press(list, VK_DOWN);

    nlohmann::ordered_json dump = platform::WindowManager::Instance().DumpWindows();
    // This points into `dump`, which must therefore outlive it and stay unchanged while it is
    // used.
    const nlohmann::ordered_json* entry = nullptr;
    for (const auto& window : dump["windows"]) {
        if (!window.contains("children")) continue;
        for (const auto& child : window["children"])
            if (child.value("class", "") == "SysListView32") entry = &child;
    }
    // The test must stop here if no list was found, since the checks below dereference the
    // pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((*entry)["id"], 1013);
    EXPECT_EQ((*entry)["selected"], 1);
    // Each row is an array with one text per column. Only row 1 has a text, in its second column.
    EXPECT_EQ((*entry)["items"],
              nlohmann::ordered_json::parse(R"([["", ""], ["", "个性闹钟 -> 07:30"], ["", ""]])"));
}

TEST_F(ListViewWindowTest, AParentDestroyingTheListInsideANotificationIsSurvived) {
    HWND list = FillTaskList(4);
    // Refusing nothing, but destroying the list while it tells of the key.
    struct Destroyer {
        static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_NOTIFY &&
                reinterpret_cast<const NMHDR*>(lParam)->code == LVN_KEYDOWN) {
                // This runs inside the list's own key handling. When the call returns, the list
                // must notice that its window is gone and not go on to move the selection.
                DestroyWindow(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom);
                return 0;
            }
            return controls_test::RecordingParentProc(hwnd, message, wParam, lParam);
        }
    };
    // The procedure is swapped after the list is filled, so set-up still goes through the
    // recording parent.
    SetWindowLongW(parent_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Destroyer::Proc));
    Press(list, VK_DOWN);
    EXPECT_FALSE(IsWindow(list));
}

}  // namespace
