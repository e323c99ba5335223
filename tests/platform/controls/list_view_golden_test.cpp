#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_manager.h"
#include "testing/golden_image.h"
#include "tests/platform/controls/control_window_fixture.h"
#include "tests/platform/controls/controls_test_support.h"
#include "winuser.h"

namespace {

using controls_test::ControlWindowTest;
using controls_test::MakeBitmap;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The eight 21-pixel tiles of the main list, drawn on white (which the tile-as-its-own-mask
// rule makes see-through): empty slot, chime, flight, alarm, restart, shutdown, profile,
// sound.
std::uint32_t Tile(int x, int y) {
    const int i = x / 21;
    const double dx = x % 21 - 10, dy = y - 10;
    const double r = std::sqrt(dx * dx + dy * dy);
    switch (i) {
        case 0:  // a faint clock face
            if (r > 8 && r < 9.6) return 0xC8C8C8;
            if ((dx == 0 && dy < 0 && dy > -7) || (dy == 0 && dx > 0 && dx < 5)) return 0xC8C8C8;
            return kWhite;
        case 1:  // a clock
            if (r > 7.8 && r < 9.8) return 0x2A62B5;
            if (r <= 7.8) {
                if ((dx == 0 && dy <= 0 && dy > -7) || (dy == 0 && dx >= 0 && dx < 5)) return 0;
                return 0xF4F8FF;
            }
            return kWhite;
        case 2: {  // signal bars
            const int bar = (x % 21 - 2) / 4;
            if (bar >= 0 && bar < 4 && (x % 21 - 2) % 4 < 3 && y >= 17 - 4 * bar && y <= 18)
                return 0x1C7C2C;
            return kWhite;
        }
        case 3:  // orange broadcast waves
            if (r < 2.2) return 0xE07000;
            if (dx > 0 && ((r > 4.5 && r < 6) || (r > 8 && r < 9.5)) && std::abs(dy) < dx + 2)
                return 0xF08C1E;
            return kWhite;
        case 4:  // a green busy wheel
            if (r > 5 && r < 9.5 && (static_cast<int>(std::atan2(dy, dx) * 4) % 2 == 0))
                return 0x2E9E3E;
            return kWhite;
        case 5:  // a red power button
            if (r > 6.5 && r < 8.8 && !(dy < 0 && std::abs(dx) < 3)) return 0xD0202A;
            if (std::abs(dx) < 1.5 && dy < 1 && dy > -9) return 0xD0202A;
            return kWhite;
        case 6:  // a person
            if (std::sqrt(dx * dx + (dy + 4) * (dy + 4)) < 4) return 0x3860B0;
            if (dy > 2 && dy < 10 && std::abs(dx) < 7 - (dy < 4 ? 2 : 0)) return 0x3860B0;
            return kWhite;
        default:  // a green right arrow
            if (std::abs(dy) < 3 && dx > -8 && dx < 2) return 0x20A040;
            if (dx >= 2 && dx < 9 && std::abs(dy) < 9 - dx) return 0x20A040;
            return kWhite;
    }
}

class ListViewGoldenTest : public ControlWindowTest {};

TEST_F(ListViewGoldenTest, TwelveRowTaskListWithIconsAndASelectedRow) {
    HWND list = CreateWindowExW(0, WC_LISTVIEW, u"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                    LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER,
                                0, 0, 240, 264, parent_, reinterpret_cast<HMENU>(kListId), nullptr,
                                nullptr);
    ASSERT_NE(list, nullptr);

    // As the main window fills its task list.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    HIMAGELIST images = ImageList_Create(21, 21, ILC_MASK | ILC_PALETTE, 6, 0);
    for (int i = 0; i < 8; ++i) {
        HBITMAP tile = MakeBitmap(21, 21, [i](int x, int y) { return Tile(21 * i + x, y); });
        ImageList_Add(images, tile, tile);
        DeleteObject(tile);
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, GetSysColor(COLOR_ACTIVECAPTION));
    RECT client;
    GetClientRect(list, &client);
    LVCOLUMNW column;
    column.mask = LVCF_WIDTH;
    column.cx = 27;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = client.right - 27;
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    struct Row {
        int image;
        const char16_t* text;
    };
    const Row rows[12] = {
        {1, u"鸣钟精灵 -> 06:00 - 22:00"},
        {3, u"个性闹钟 -> 07:30"},
        {2, u"自动飞行 -> 23:00 - 06:30"},
        {4, u"定时重启 -> 08:00"},
        {5, u"定时关机 -> 23:30"},
        {6, u"情景模式 -> 09:00 - 18:00"},
        {0, u""},
        {0, u""},
        {0, u""},
        {0, u""},
        {0, u""},
        {7, u"5.任务声音"},
    };
    for (int r = 0; r < 12; ++r) {
        LVITEMW item;
        item.mask = LVIF_IMAGE;
        item.iItem = r;
        item.iImage = rows[r].image;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        std::u16string text = rows[r].text;
        LVITEMW sub;
        sub.iSubItem = 1;
        sub.pszText = text.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(r),
                     reinterpret_cast<LPARAM>(&sub));
    }
    LVITEMW state;
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 12);

    UpdateWindow(parent_);
    platform::Surface screen;
    platform::WindowManager::Instance().ComposeScreen(screen);
    ASSERT_GE(screen.width(), 240);
    ASSERT_GE(screen.height(), 266);
    platform::Surface window(240, 266);
    for (int y = 0; y < 266; ++y)
        for (int x = 0; x < 240; ++x) window.Set(x, y, screen.At(x, y));

    // The selected row is highlighted across the whole row, the others are not.
    RECT row;
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    const std::uint32_t highlight = platform::XrgbFromColorref(GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(window.At(235, static_cast<int>(row.top) + 1), highlight);
    EXPECT_EQ(window.At(1, static_cast<int>(row.top) + 1), highlight) << "the icon column too";
    EXPECT_EQ(window.At(235, static_cast<int>(row.top) - 2), kWhite);

    EXPECT_TRUE(testing_support::MatchesGolden(
        window, testing_support::SourceTestPath("platform/controls/golden/task_list_240x266.png")));
}

}  // namespace
