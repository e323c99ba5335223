// The screen as the shell makes it: golden pictures of a dialog with its soft-key bar and
// an open menu, a message box, the home screen and its contacts list, on each screen the phone
// comes with.
#include <string>

#include "platform/hardware/current_model.h"
#include "platform/shell/notification_area.h"
#include "platform/shell/shell_layout.h"
#include "shell_test_support.h"
#include "testing/golden_image.h"
#include "testing/temp_device.h"
#include "wingdi.h"
#include "winreg.h"

namespace shell_test {
namespace {

using platform::ShellLayout;

// The test parameter is the screen size. SetUp reads it through Screen() and puts it in the device
// model before the shell starts, so each test runs once for each size.
class ShellScreenTest : public ShellTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE Screen() const override { return GetParam(); }

    // The scene "dialog" on a 176 by 220 screen gives platform/shell/golden/dialog_176x220.png, so
    // each size has a picture of its own.
    std::string Golden(const char* scene) const {
        return "platform/shell/golden/" + std::string(scene) + "_" + std::to_string(GetParam().cx) +
               "x" + std::to_string(GetParam().cy) + ".png";
    }
    ::testing::AssertionResult MatchesGolden(const char* scene) {
        return testing_support::MatchesGolden(Screenshot(),
                                              testing_support::SourceTestPath(Golden(scene)));
    }
};

// Sixteen rows of sixteen pixels, the largest icon that IconFromRows can pack into its two mask
// bytes a row.
const std::vector<const char*> kBellRows = {
    "................", ".......##.......", "......####......", ".....######.....",
    ".....######.....", "....########....", "....########....", "....########....",
    "...##########...", "...##########...", "..############..", "..############..",
    "................", "......####......", ".......##.......", "................",
};

TEST_P(ShellScreenTest, DialogWithItsSoftKeysAndAnOpenMenu) {
    HWND dialog =
        MakeDialog(nullptr, u"鸣钟精灵 ", false, u"整点报时：06:00 - 22:00，每半点也报时。");
    MakeBar(dialog, kBarMain);
    HICON bell = IconFromRows(kBellRows);
    ASSERT_TRUE(platform::NotificationArea::Instance().Add(dialog, 1, bell));
    DestroyIcon(bell);  // the shell keeps its own copy

    const RECT client = ShellLayout::For(GetParam().cx, GetParam().cy).Client();
    RECT placed;
    GetWindowRect(dialog, &placed);
    // The dialog was made smaller from its template; these edges show that SHInitDialog stretched
    // it over the whole area between the bars.
    EXPECT_EQ(placed.top, client.top);
    EXPECT_EQ(placed.bottom, client.bottom);
    EXPECT_EQ(placed.right - placed.left, GetParam().cx);
    EXPECT_TRUE(MatchesGolden("dialog"));

    // The right key of kBarMain is the drop-down, so this opens the menu, and Down then moves the
    // selection. After Back the picture must be the first one again, with nothing of the menu left
    // on it.
    Key(VK_TSOFT2);
    Key(VK_DOWN);
    EXPECT_TRUE(MatchesGolden("dialog_menu"));
    Key(VK_TBACK);
    EXPECT_TRUE(MatchesGolden("dialog"));
    // The notification area is a singleton that outlives this test, so the icon is taken out
    // again. The result also shows that the entry was still there after the menu.
    EXPECT_TRUE(platform::NotificationArea::Instance().Delete(dialog, 1));
}

TEST_P(ShellScreenTest, MessageBoxWithItsAnswersOnTheSoftKeys) {
    int answer = -1;
    // MessageBoxW returns only when a key answers it. OnProgram would wait for that return on the
    // very thread that has to press the key, so the work is started without waiting.
    StartOnProgram([&] {
        answer = MessageBoxW(nullptr, u"热键注册不成功，可能已经有其它程序使用热键",
                             u"注册热键失败", MB_OKCANCEL);
    });
    Settle();
    EXPECT_TRUE(MatchesGolden("message_box"));
    Key(VK_TSOFT2);
    // Key settles the phone before it returns, so by now MessageBoxW has ended and its result is
    // stored.
    EXPECT_EQ(answer, IDCANCEL);

    StartOnProgram([&] { answer = MessageBoxW(nullptr, u"确定吗？", u"提问", MB_YESNO); });
    Settle();
    Key(VK_TBACK);  // the answer that says no
    EXPECT_EQ(answer, IDNO);

    StartOnProgram([&] { answer = MessageBoxW(nullptr, u"出错了", nullptr, MB_OK); });
    Settle();
    Key(VK_TSOFT1);
    // answer still held IDNO from the box before, so IDOK can only come from this one.
    EXPECT_EQ(answer, IDOK);
}

// Only the low 24 bits, the colour, are compared: 0xFF102030 and 0x00102030 count as equal. Images
// of different sizes are never the same.
bool SameImage(const platform::Surface& a, const platform::Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
        }
    }
    return true;
}

TEST_P(ShellScreenTest, HomeScreenWhenNoProgramWindowIsUp) {
    const platform::Surface home = Screenshot();
    EXPECT_TRUE(
        testing_support::MatchesGolden(home, testing_support::SourceTestPath(Golden("home"))));
    // A program's window covers it, and it comes back when the window goes.
    HWND dialog = MakeDialog(nullptr, u"鸣钟精灵 ");
    EXPECT_FALSE(SameImage(Screenshot(), home));
    // A window can be destroyed only by the thread that made it, so this goes to the program
    // thread.
    OnProgram([&] { DestroyWindow(dialog); });
    Settle();
    EXPECT_TRUE(SameImage(Screenshot(), home));
}

TEST_P(ShellScreenTest, ContactsListFromTheHomeScreensRightKey) {
    const platform::Surface home = Screenshot();
    Key(VK_TSOFT2);
    EXPECT_TRUE(MatchesGolden("contacts"));
    Key(VK_TBACK);
    EXPECT_TRUE(SameImage(Screenshot(), home));
}

// Each minute only the clock is painted again; what shows must still be the whole screen of
// that minute, and a new owner's name shows by the next minute.
TEST_P(ShellScreenTest, HomeScreenFollowsTheClockAndTheOwner) {
    HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
    ASSERT_NE(home, nullptr);
    // Forces the whole home screen to be painted anew and returns the result. A picture taken
    // before the call can then be held against it to find what the partial painting left stale.
    auto repaintedWhole = [&] {
        InvalidateRect(home, nullptr, FALSE);
        Settle();
        return Screenshot();
    };
    const platform::Surface first = Screenshot();
    // Sixty seconds cross one minute boundary wherever in the minute the test began, so the
    // clock's text has to change.
    Sleep(60000);
    Settle();
    const platform::Surface nextMinute = Screenshot();
    EXPECT_FALSE(SameImage(nextMinute, first));
    EXPECT_TRUE(SameImage(nextMinute, repaintedWhole()));

    // The owner's name lives in the device's registry.
    testing_support::TempDevice device;
    // The parameter's size is written into the model again after the TempDevice is made, so the
    // pictures keep that size whatever model is current by then.
    platform::DeviceModel model = platform::CurrentModel();
    model.screen.width = GetParam().cx;
    model.screen.height = GetParam().cy;
    platform::SetCurrentModel(model);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, 0, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // As an array, sizeof counts the terminator: three characters and the null are 8 bytes, the
    // size a REG_SZ value is stored with.
    const char16_t name[] = u"王小明";
    ASSERT_EQ(
        RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name),
        ERROR_SUCCESS);
    RegCloseKey(key);
    // Nothing invalidates the window here, so the name has to come with the minute's own painting.
    // If it were missed, the full repaint below would show it and the two pictures would differ.
    Sleep(60000);
    Settle();
    const platform::Surface withOwner = Screenshot();
    EXPECT_TRUE(SameImage(withOwner, repaintedWhole()))
        << "the name was painted at the minute after it was set";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShellScreenTest,
                         ::testing::Values(SIZE{176, 220}, SIZE{240, 320}, SIZE{320, 240}),
                         [](const auto& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the two sizes are joined by an x, as in 176x220.
                             return std::to_string(param.param.cx) + "x" +
                                    std::to_string(param.param.cy);
                         });

}  // namespace
}  // namespace shell_test
