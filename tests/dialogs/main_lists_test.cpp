/*
 * Checks the task list and the sound list, which take turns in one list view, by reading rows back
 * with messages, comparing screenshots and sampling icon pixels. The tests open dialog 101 through
 * OpenTaskList, which fills the list from a CContextMgr on the program thread. Later changes to
 * the window also go through OnProgram, while plain queries are sent from the test thread. A test
 * that destroys the window itself must set hDlg_ back to null, because TearDown destroys whatever
 * window hDlg_ still names.
 */
#include "dialogs/main_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "aygshell.h"
#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "settings/context_mgr.h"
#include "testing/golden_image.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

using dialogs_test::ItemImage;
using dialogs_test::ItemText;
using dialogs_test::SelectedRow;

// The main window as far as its list goes: dialog 101 made full-screen by the shell, its
// task-list bar, and the list fitted to the client area less two pixels.
INT_PTR CALLBACK MainProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO shidi;
            shidi.dwMask = SHIDIM_FLAGS;
            shidi.hDlg = hDlg;
            shidi.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
            SHInitDialog(&shidi);
            SHMENUBARINFO mbi;
            mbi.cbSize = SHMENUBARINFO_PHONE_SIZE;
            mbi.hwndParent = hDlg;
            mbi.nToolBarId = 102;
            mbi.hInstRes = g_hInstance;
            SHCreateMenuBar(&mbi);
            SetWindowTextW(hDlg, u"鸣钟精灵 ");
            // FALSE tells the dialog manager not to set the focus itself; OpenTaskList gives it to
            // the list afterwards.
            return FALSE;
        }
        case WM_SIZE:
            // lParam carries the client width in its low word and the height in its high word: a
            // client area of 240 × 266 gives a list of 240 × 264.
            MoveWindow(GetDlgItem(hDlg, IDC_MAIN_LIST), 0, 0, LOWORD(lParam), HIWORD(lParam) - 2,
                       FALSE);
            return TRUE;
    }
    return FALSE;
}

class MainListsTest : public dialogs_test::DialogsTest {
protected:
    // The window goes first, while the program thread that created it still runs: a window can
    // only be destroyed by its own thread, and the base class then expects no windows left.
    void TearDown() override {
        if (hDlg_ != nullptr) OnProgram([&] { DestroyWindow(hDlg_); });
        DialogsTest::TearDown();
    }

    // The main window with the task list filled from ctx.
    HWND OpenTaskList(const CContextMgr& ctx) {
        // Creating the window here makes it belong to the program thread. `ctx` can be captured by
        // reference because OnProgram waits for the work to end.
        OnProgram([&] {
            hDlg_ = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(101), nullptr, MainProc, 0);
            ShowWindow(hDlg_, SW_SHOW);
            SetForegroundWindow(hDlg_);
            // Comes after the dialog has been created and sized, since the list's height decides
            // how many rows are filled.
            FillTaskList(hDlg_, ctx);
            SetFocus(List());
        });
        // A function that returns a value cannot use the ASSERT macros, so a failed creation is
        // reported here and the test goes on.
        EXPECT_NE(hDlg_, nullptr);
        return hDlg_;
    }

    HWND List() const { return GetDlgItem(hDlg_, IDC_MAIN_LIST); }
    int Rows() const { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }

    // Image `index` of the list's small images drawn over grey, pixel by pixel.
    std::vector<std::uint32_t> Tile(int index) {
        std::vector<std::uint32_t> pixels;
        OnProgram([&] {
            auto images = reinterpret_cast<HIMAGELIST>(
                SendMessageW(List(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
            HDC screen = GetDC(nullptr);
            HDC dc = CreateCompatibleDC(screen);
            // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one
            // compatible with it would lose the colours.
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 21, 21);
            HGDIOBJ old = SelectObject(dc, bitmap);
            HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
            RECT all = {0, 0, 21, 21};
            // Whatever the image leaves transparent keeps this grey, so an entirely clear tile
            // reads as 441 grey pixels.
            FillRect(dc, &all, grey);
            ImageList_Draw(images, index, dc, 0, 0, ILD_TRANSPARENT);
            // Row by row: pixel (x, y) ends up at y * 21 + x, so the centre (10, 10) is at 220.
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 21; ++x) pixels.push_back(GetPixel(dc, x, y));
            // The bitmap must be out of the DC before it can be deleted.
            SelectObject(dc, old);
            DeleteObject(grey);
            DeleteObject(bitmap);
            DeleteDC(dc);
            ReleaseDC(nullptr, screen);
        });
        return pixels;
    }

    HWND hDlg_ = nullptr;
};

// A new user's list on 240 × 320: twelve rows, the hourly chime in row 0, eleven empty
// slots, row 0 selected, an icon column of 27 pixels and the text in the rest.
TEST_F(MainListsTest, NewUserSeesTheChimeAndElevenEmptySlots) {
    // Left as constructed: the 06:00 - 22:00 chime in row 0 comes from the defaults of
    // CContextMgr.
    CContextMgr ctx;
    OpenTaskList(ctx);
    RECT client;
    GetClientRect(List(), &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 264);
    ASSERT_EQ(Rows(), 12);
    EXPECT_EQ(ItemText(List(), 0, 1), u"鸣钟精灵 -> 06:00 - 22:00");
    EXPECT_EQ(ItemImage(List(), 0), 1);
    for (int r = 1; r < 12; ++r) {
        EXPECT_EQ(ItemText(List(), r, 1), u"") << r;
        EXPECT_EQ(ItemImage(List(), r), 0) << r;
    }
    for (int r = 0; r < 12; ++r) EXPECT_EQ(ItemText(List(), r, 0), u"") << r;
    EXPECT_EQ(SelectedRow(List()), 0);
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), 27);
    // The text column takes what the icons leave: 240 - 27 = 213 pixels.
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), 240 - 27);
    EXPECT_EQ(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT,
              LVS_EX_FULLROWSELECT);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(List(), LVM_GETTEXTCOLOR, 0, 0)),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("main_list_240x320")));
}

// Every mode's text from the slot's hours and minutes, seconds dropped; a mode the program
// does not know shows as an empty slot, without the text of the row before it.
TEST_F(MainListsTest, EachModeShowsItsSummary) {
    // Times are seconds since midnight: 7 * 3600 + 30 * 60 + 45 = 27045 shows as 07:30. Hours do
    // not wrap, so 90000 shows as 25:00. The restart row has an end time that must not appear, and
    // the unknown modes and TM_NONE mostly carry times to show that the mode alone decides whether
    // there is text.
    struct Case {
        DWORD mode;
        int start, end;
        const char16_t* text;
        int image;
    } cases[] = {
        {TM_HOURLY_CHIME, 6 * 3600, 22 * 3600, u"鸣钟精灵 -> 06:00 - 22:00", 1},
        {TM_ALARM, 7 * 3600 + 30 * 60 + 45, 0, u"个性闹钟 -> 07:30", 3},
        {TM_AUTO_FLIGHT, 23 * 3600, 6 * 3600 + 30 * 60, u"自动飞行 -> 23:00 - 06:30", 2},
        {TM_RESTART, 8 * 3600, 9 * 3600, u"定时重启 -> 08:00", 4},
        {TM_SHUTDOWN, 90000, 0, u"定时关机 -> 25:00", 5},
        {TM_PROFILE, 9 * 3600 + 5 * 60, 18 * 3600 + 59 * 60 + 59, u"情景模式 -> 09:05 - 18:59", 6},
        {7, 10 * 3600, 11 * 3600, u"", 0},
        {0xFFFFFFFFu, 10 * 3600, 11 * 3600, u"", 0},
        {TM_NONE, 12 * 3600, 13 * 3600, u"", 0},
        {TM_ALARM, 0, 0, u"个性闹钟 -> 00:00", 3},
        {100, 0, 0, u"", 0},
        {TM_HOURLY_CHIME, 0, 86399, u"鸣钟精灵 -> 00:00 - 23:59", 1},
    };
    CContextMgr ctx;
    for (int r = 0; r < 12; ++r) {
        ctx.m_dwMode[r] = cases[r].mode;
        ctx.m_nStartTime[r] = cases[r].start;
        ctx.m_nEndTime[r] = cases[r].end;
    }
    OpenTaskList(ctx);
    ASSERT_EQ(Rows(), 12);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(ItemText(List(), r, 1), cases[r].text) << "row " << r;
        EXPECT_EQ(ItemImage(List(), r), cases[r].image) << "row " << r;
        // Left uninitialised on purpose of the check below: an unknown mode must still give an
        // empty string, not what the buffer happened to hold.
        WCHAR text[MAX_PATH];
        EXPECT_EQ(std::u16string(FormatTaskRow(cases[r].mode, cases[r].start, cases[r].end, text)),
                  cases[r].text);
    }
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("task_rows_240x320")));
}

// After the task editor only the edited row is written again; rows outside 0-11 change
// nothing.
TEST_F(MainListsTest, OneRowIsRewrittenAlone) {
    CContextMgr ctx;
    OpenTaskList(ctx);
    ctx.m_dwMode[2] = TM_ALARM;
    ctx.m_nStartTime[2] = 7 * 3600;
    // Rows 3 and 0 change in ctx as well but are not asked for, so they have to keep their old
    // text after the calls below.
    ctx.m_dwMode[3] = TM_RESTART;
    ctx.m_dwMode[0] = TM_NONE;
    OnProgram([&] {
        UpdateTaskRows(hDlg_, 2, ctx);
        UpdateTaskRows(hDlg_, 12, ctx);
        UpdateTaskRows(hDlg_, -2, ctx);
    });
    EXPECT_EQ(ItemText(List(), 2, 1), u"个性闹钟 -> 07:00");
    EXPECT_EQ(ItemImage(List(), 2), TM_ALARM);
    EXPECT_EQ(ItemText(List(), 3, 1), u"");
    EXPECT_EQ(ItemText(List(), 0, 1), u"鸣钟精灵 -> 06:00 - 22:00");
    // Unlike the other negative index, -1 means all rows: the pending changes to rows 0 and 3 now
    // show.
    OnProgram([&] { UpdateTaskRows(hDlg_, -1, ctx); });
    EXPECT_EQ(ItemText(List(), 0, 1), u"");
    EXPECT_EQ(ItemImage(List(), 3), TM_RESTART);
}

// The sound list: five rows with the arrow, one column across the list. Back to the task
// list, row 0 is selected again.
TEST_F(MainListsTest, SoundListAndBack) {
    CContextMgr ctx;
    OpenTaskList(ctx);
    OnProgram([&] { FillSoundList(hDlg_); });
    const char16_t* texts[] = {u"1.闹钟声音", u"2.整点声音", u"3.半点声音", u"4.报时声音",
                               u"5.任务声音"};
    ASSERT_EQ(Rows(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(ItemText(List(), r, 0), texts[r]);
        EXPECT_EQ(ItemImage(List(), r), LIST_IMAGE_SOUND);
    }
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), 240);
    // The second column of the task list has to be removed, not just narrowed; a column that does
    // not exist answers with width 0.
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), 0) << "one column only";
    EXPECT_EQ(SelectedRow(List()), 0);

    OnProgram([&] {
        LVITEMW state;
        // Row 3 is selected first so that the selection of row 0 checked below must come from
        // FillTaskList and cannot be left over.
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(List(), LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
        FillTaskList(hDlg_, ctx);
    });
    EXPECT_EQ(Rows(), 12);
    EXPECT_EQ(SelectedRow(List()), 0);
    EXPECT_EQ(ItemText(List(), 0, 1), u"鸣钟精灵 -> 06:00 - 22:00");
}

// "Main21.bmp" beside the program replaces the built-in strip when it loads; whatever
// does not load leaves the built-in one. A strip too narrow for a tile leaves it clear.
TEST_F(MainListsTest, ReplacementStripBesideTheProgram) {
    CContextMgr ctx;
    OpenTaskList(ctx);
    std::vector<std::vector<std::uint32_t>> builtIn;
    // Taken before any Main21.bmp is written, as the reference for the files that must be refused.
    for (int i = 0; i < 8; ++i) builtIn.push_back(Tile(i));
    OnProgram([&] { DestroyWindow(hDlg_); });
    // Cleared so that neither TearDown nor List() uses the destroyed window.
    hDlg_ = nullptr;

    const auto file = Device().programFolder() / "Main21.bmp";
    // Builds a 24-bit bitmap in memory: 54 bytes of headers, then rows padded to a multiple of
    // four bytes. A width of 42 needs 126 bytes a row and takes 128; a width of 168 needs exactly
    // 504.
    auto bmp = [](int width, int height) {
        std::vector<char> b(54 + static_cast<std::size_t>(((width * 3 + 3) / 4) * 4 * height));
        // Writes 32 bits, lowest byte first, as the bitmap headers store them.
        auto put = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put(2, static_cast<std::uint32_t>(b.size()));
        // The pixels follow the 14-byte file header and the 40-byte info header: 14 + 40 = 54.
        put(10, 54);
        put(14, 40);
        put(18, static_cast<std::uint32_t>(width));
        put(22, static_cast<std::uint32_t>(height));
        // One plane and 24 bits per pixel are 16-bit fields; both values fit the low byte and the
        // high byte is already zero.
        b[26] = 1;
        b[28] = 24;
        const int stride = ((width * 3 + 3) / 4) * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::size_t at = 54 + static_cast<std::size_t>(y * stride + 3 * x);
                b[at] = 0;                                     // blue
                // Integer division gives the tile number: x = 41 lies in tile 1 and gets 20, x =
                // 167 in tile 7 and gets 140. All rows are alike, so the bottom-up order of the
                // file does not matter.
                b[at + 1] = static_cast<char>(20 * (x / 21));  // green by tile
                b[at + 2] = static_cast<char>(200);            // red
            }
        return b;
    };
    auto write = [&](const std::vector<char>& bytes) {
        // Opening truncates the previous file, and the temporary stream closes it at the end of
        // the statement, so the data is on disk before the list is opened.
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };

    struct Hostile {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<char> huge = bmp(1, 1);
    huge[18] = huge[19] = huge[22] = huge[23] = 0x7F;  // claims 32639 × 32639 pixels
    std::vector<char> cut = bmp(168, 21);
    // The header still promises 504 * 21 = 10584 bytes of pixels, but only 200 - 54 = 146 are
    // there. The 20-byte case taken from it below ends inside the width field.
    cut.resize(200);
    const Hostile hostile[] = {
        {"empty", {}},
        {"not a bitmap", {'h', 'e', 'l', 'l', 'o'}},
        {"header only", std::vector<char>(cut.begin(), cut.begin() + 20)},
        {"pixels cut short", cut},
        {"impossible size", huge},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.what);
        write(h.bytes);
        // Each file is tried with a new window, so no image list from the previous round can hide
        // a wrong one.
        OpenTaskList(ctx);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Tile(i), builtIn[static_cast<std::size_t>(i)]) << i;
        OnProgram([&] { DestroyWindow(hDlg_); });
        hDlg_ = nullptr;
    }

    write(bmp(168, 21));
    OpenTaskList(ctx);
    for (int i = 0; i < 8; ++i) {
        // The centre pixel identifies the tile by its green: tile 3 must read RGB(200, 60, 0).
        EXPECT_EQ(Tile(i)[10 * 21 + 10], RGB(200, 20 * i, 0)) << "tile " << i;
    }
    OnProgram([&] { DestroyWindow(hDlg_); });
    hDlg_ = nullptr;

    write(bmp(42, 21));  // two tiles only
    OpenTaskList(ctx);
    EXPECT_EQ(Tile(1)[10 * 21 + 10], RGB(200, 20, 0));
    // Tile 2 would start at x = 42, just past the strip, so only the grey background may show.
    EXPECT_EQ(Tile(2), std::vector<std::uint32_t>(21 * 21, RGB(128, 128, 128)));
}

// The list's height decides the rows: twelve on 240 × 320, eight on the two smaller
// screens, where slots 8-11 are not listed.
struct ScreenCase {
    // The phone's screen, followed by what is expected of the list on it: its client size after
    // the bars and MainProc's two pixels, and its row count.
    int width, height;
    int listWidth, listHeight;
    int rows;
    const char* golden;
};

class MainListsScreenTest : public MainListsTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The fixture's SetUp asks for this size, so the parameter takes effect before the shell
    // starts.
    SIZE Screen() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(MainListsScreenTest, RowsFollowTheScreen) {
    CContextMgr ctx;
    // Slot 7 is the last one listed when there are eight rows; slot 10 shows only when there are
    // twelve.
    ctx.m_dwMode[7] = TM_ALARM;
    ctx.m_nStartTime[7] = 7 * 3600;
    // Only the mode is set: the 06:00 - 22:00 expected below comes from the slot's default times.
    ctx.m_dwMode[10] = TM_HOURLY_CHIME;
    OpenTaskList(ctx);
    RECT client;
    GetClientRect(List(), &client);
    EXPECT_EQ(client.right, GetParam().listWidth);
    EXPECT_EQ(client.bottom, GetParam().listHeight);
    ASSERT_EQ(Rows(), GetParam().rows);
    EXPECT_EQ(ItemText(List(), 7, 1), u"个性闹钟 -> 07:00");
    // With eight rows there is no row 10 to ask for.
    if (GetParam().rows == 12) {
        EXPECT_EQ(ItemText(List(), 10, 1), u"鸣钟精灵 -> 06:00 - 22:00");
    }
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), GetParam().listWidth - 27);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden(GetParam().golden)));
}

INSTANTIATE_TEST_SUITE_P(Screens, MainListsScreenTest,
                         ::testing::Values(ScreenCase{240, 320, 240, 264, 12,
                                                      "main_list_rows_240x320"},
                                           ScreenCase{176, 220, 176, 178, 8, "main_list_176x220"},
                                           ScreenCase{320, 240, 320, 184, 8, "main_list_320x240"}));

}  // namespace
