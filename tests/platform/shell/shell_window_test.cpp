// The shell's own windows and what programs do with them: the "Tray" hotkey window, the
// home screen, full-screen dialogs, the notification area and the title bar's state.
#include <nlohmann/json.hpp>

#include "platform/gdi/gdi.h"
#include "platform/shell/notification_area.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "platform/shell/shell_layout.h"
#include "platform/user/window_manager.h"
#include "shell_test_support.h"
#include "wingdi.h"

namespace shell_test {
namespace {

using ShellWindowTest = ShellTest;

// Follows the right soft key from the shell to a program and back. The recorded messages tell who
// has it: WM_HOTKEY while the program holds it, a bar's WM_COMMAND while the shell does.
TEST_F(ShellWindowTest, TrayHoldsTheSoftKeysUntilAProgramTakesOneAndGivesItBack) {
    HWND tray = FindWindowW(u"Tray", u"Tray");
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray, platform::Shell::Instance().Tray());
    HWND window = MakeWindow();
    MakeBar(window, kBarOkCancel);

    // The announce key's way: take the right soft key from the shell, hold it, give it back.
    BOOL taken = FALSE;
    OnProgram([&] {
        // The registration fails as long as the shell has the key. It succeeds two lines further
        // on only because UnregisterFunc1 has freed the key in between.
        EXPECT_FALSE(RegisterHotKey(window, 1001, MOD_KEYUP, VK_TSOFT2)) << "the shell holds it";
        UnregisterFunc1(MOD_KEYUP, VK_TSOFT2);
        taken = RegisterHotKey(window, 1001, MOD_KEYUP, VK_TSOFT2);
    });
    ASSERT_TRUE(taken);
    Key(VK_TSOFT2);
    // With MOD_KEYUP one press gives two messages: the first with 0 in the low word for the key
    // going down, the second with MOD_KEYUP there for its release.
    const std::vector<Message> held = {{WM_HOTKEY, 1001, MAKELPARAM(0, VK_TSOFT2)},
                                       {WM_HOTKEY, 1001, MAKELPARAM(MOD_KEYUP, VK_TSOFT2)}};
    EXPECT_EQ(Take(), held);

    BOOL back = FALSE;
    OnProgram([&] {
        UnregisterHotKey(window, 1001);
        // Registered for the shell's window under the shell's own id, so the key's messages go to
        // the tray as before.
        back = RegisterHotKey(tray, platform::Shell::kHotkeySoftRight, MOD_KEYUP, VK_TSOFT2);
    });
    ASSERT_TRUE(back);
    Key(VK_TSOFT2);
    // The right key of kBarOkCancel has id 2, which is IDCANCEL. It comes once for the whole
    // press, unlike the hotkey's two messages.
    const std::vector<Message> bar = {{WM_COMMAND, IDCANCEL, 0}};
    EXPECT_EQ(Take(), bar);
}

TEST_F(ShellWindowTest, HomeKeyBringsTheHomeScreenForward) {
    HWND window = MakeWindow();
    EXPECT_EQ(GetForegroundWindow(), window);
    Key(VK_THOME);
    EXPECT_EQ(GetForegroundWindow(), platform::Shell::Instance().Home());
    // The home screen only covers the program's window; it is neither hidden nor closed, and can
    // be brought to the front again below.
    EXPECT_TRUE(IsWindowVisible(window)) << "the program keeps its window";
    // The home screen's own soft keys reach its bar, not the program.
    Key(VK_TSOFT1);
    EXPECT_TRUE(Take().empty());
    OnProgram([&] { SetForegroundWindow(window); });
    EXPECT_EQ(GetForegroundWindow(), window);
}

// Null when no list is open, so the tests use it both to find the window and to see that it has
// gone.
HWND ContactsList() { return FindWindowW(u"ContactsList", u"联系人"); }

TEST_F(ShellWindowTest, TheContactsListTakesNoKeyFromAProgramInFront) {
    HWND window = MakeWindow();
    MakeBar(window, kBarOkCancel);
    Key(VK_THOME);
    Key(VK_TSOFT2);  // "联系人"
    const HWND contacts = ContactsList();
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(GetForegroundWindow(), contacts);
    // The window has a bar whose right key sends IDCANCEL, so an empty record shows that the key
    // went to the home screen alone.
    EXPECT_TRUE(Take().empty());

    // The program comes to the front over the list: the soft keys and Back are its own.
    OnProgram([&] { SetForegroundWindow(window); });
    Key(VK_TSOFT1);
    Key(VK_TSOFT2);
    const std::vector<Message> program = {{WM_COMMAND, IDOK, 0}, {WM_COMMAND, IDCANCEL, 0}};
    EXPECT_EQ(Take(), program);
    EXPECT_EQ(ContactsList(), contacts) << "left open behind the program";

    // Back on the list closes it, and the home screen is in front again.
    Key(VK_THOME);
    Key(VK_TSOFT2);
    // The same handle as before: the key brings the list that is still open to the front and does
    // not make a second one.
    EXPECT_EQ(GetForegroundWindow(), contacts);
    Key(VK_TBACK);
    EXPECT_EQ(ContactsList(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), platform::Shell::Instance().Home());
    EXPECT_TRUE(Take().empty());
}

TEST_F(ShellWindowTest, TheShellEndingClosesAnOpenContactsListAndANewShellOpensItAgain) {
    Key(VK_TSOFT2);
    EXPECT_NE(ContactsList(), nullptr);
    platform::Shell::Instance().Stop();
    // Checked without settling first, so Stop itself must have closed the list by the time it
    // returns.
    EXPECT_EQ(ContactsList(), nullptr);
    ASSERT_TRUE(platform::Shell::Instance().Start());
    // Lets the new shell finish starting before a key is pressed.
    Settle();
    Key(VK_TSOFT2);
    EXPECT_NE(ContactsList(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), ContactsList());
}

TEST_F(ShellWindowTest, InitDialogPlacesTheDialogAsItsFlagsSay) {
    HWND window = MakeWindow();
    // The size is the fixture's default screen, so the layout is the one the running shell works
    // with.
    const platform::ShellLayout layout = platform::ShellLayout::For(240, 320);
    struct Case {
        const char* name;
        DWORD mask;
        DWORD flags;
        RECT expected;
    };
    const RECT screen = layout.Screen();
    // The first two cases show that the flag counts only when the mask announces it: with either
    // one missing, the window stays as large as the screen.
    const Case cases[] = {
        {"no flags leave it", SHIDIM_FLAGS, 0, screen},
        {"no mask leaves it", 0, SHIDIF_SIZEDLGFULLSCREEN, screen},
        {"full screen between the bars", SHIDIM_FLAGS, SHIDIF_SIZEDLGFULLSCREEN, layout.Client()},
        {"sized dialog", SHIDIM_FLAGS, SHIDIF_SIZEDLG | SHIDIF_DONEBUTTON, layout.Client()},
        {"no soft-key bar", SHIDIM_FLAGS, SHIDIF_FULLSCREENNOMENUBAR, layout.ClientWithoutBar()},
    };
    for (const Case& c : cases) {
        RECT placed;
        BOOL ok = FALSE;
        OnProgram([&] {
            // Each case starts from the full screen. Otherwise a case that should leave the window
            // alone would show the placement of the case before it.
            MoveWindow(window, 0, 0, 240, 320, FALSE);
            SHINITDLGINFO info;
            info.dwMask = c.mask;
            info.hDlg = window;
            info.dwFlags = c.flags;
            ok = SHInitDialog(&info);
            GetWindowRect(window, &placed);
        });
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(placed.top, c.expected.top) << c.name;
        EXPECT_EQ(placed.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(placed.right - placed.left, c.expected.right - c.expected.left) << c.name;
    }
    // A structure that names no dialog and no structure at all must both be reported as failures.
    SHINITDLGINFO bad;
    bad.dwMask = SHIDIM_FLAGS;
    bad.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    EXPECT_FALSE(SHInitDialog(&bad));
    EXPECT_FALSE(SHInitDialog(nullptr));
}

// A 16 × 16 icon, white where `on` says.
HICON MakeIcon(bool (*on)(int x, int y)) {
    // 16 rows of 2 bytes make the 32 of the mask, one bit for each pixel; the colours take one
    // DWORD for each of the 256 pixels.
    std::vector<BYTE> mask(32, 0);
    std::vector<DWORD> color(256, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (on(x, y)) {
                color[static_cast<std::size_t>(y * 16 + x)] = 0xFFFFFF;
            } else {
                // The bit is set where the pixel is see-through, highest bit leftmost: x = 15 in
                // row 0 is byte 1, bit 0x01.
                mask[static_cast<std::size_t>(y * 2 + x / 8)] |=
                    static_cast<BYTE>(0x80u >> (x % 8));
            }
        }
    }
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmMask = CreateBitmap(16, 16, 1, 1, mask.data());
    info.hbmColor = CreateBitmap(16, 16, 1, 32, color.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

TEST_F(ShellWindowTest, NotificationAreaKeepsCopiesOfTheIconsByOwnerAndId) {
    platform::NotificationArea& area = platform::NotificationArea::Instance();
    HWND window = MakeWindow();
    // One icon has only its top left pixel and the other only its last column, so the first row of
    // the picture is enough to tell them apart.
    HICON dot = MakeIcon([](int x, int y) { return x == 0 && y == 0; });
    HICON bar = MakeIcon([](int x, int) { return x == 15; });

    const std::uint64_t before = area.Generation();
    EXPECT_TRUE(area.Add(window, 1, dot));
    // Adding never replaces an icon, so a second one for the same owner and id is refused; Modify
    // is the way to change it.
    EXPECT_FALSE(area.Add(window, 1, bar)) << "the same owner and id twice";
    EXPECT_TRUE(area.Add(window, 2, bar));
    EXPECT_FALSE(area.Add(window, 3, nullptr)) << "no icon";
    DestroyIcon(dot);  // the shell drew from its copy
    std::vector<platform::NotificationArea::Entry> icons = area.Entries();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].id, 1u);
    std::vector<std::string> rows = platform::NotificationArea::Rows(icons[0].image);
    ASSERT_EQ(rows.size(), 16u);
    // Read after the icon was destroyed, so the picture must come from the area's own copy.
    EXPECT_EQ(rows[0], "#...............");
    EXPECT_EQ(rows[1], "................");

    EXPECT_TRUE(area.Modify(window, 1, bar));
    EXPECT_FALSE(area.Modify(window, 9, bar));
    EXPECT_EQ(platform::NotificationArea::Rows(area.Entries()[0].image)[0], "...............#");
    EXPECT_EQ(area.Entries()[0].id, 1u) << "a changed icon keeps its place";
    EXPECT_TRUE(area.Delete(window, 1));
    EXPECT_FALSE(area.Delete(window, 1));
    // Id 2 is still there at this point, so the empty list below is the work of DeleteOwner.
    area.DeleteOwner(window);
    EXPECT_TRUE(area.Entries().empty());
    EXPECT_GT(area.Generation(), before);
    DestroyIcon(bar);
}

TEST_F(ShellWindowTest, TitleBarAndSoftKeysFollowTheWindowInFront) {
    HWND main = MakeWindow(nullptr, u"鸣钟精灵 ");
    HWND mainBar = MakeBar(main, kBarMain);
    // Gather returns the state of this moment and the variable does not follow later changes, so
    // it is filled again after each step.
    platform::ShellChrome::State state = platform::ShellChrome::Gather(240, 320);
    EXPECT_EQ(state.foreground, main);
    EXPECT_EQ(state.title, u"鸣钟精灵 ");
    EXPECT_TRUE(state.hasBar);
    EXPECT_EQ(state.labels.left, u"隐藏");
    EXPECT_EQ(state.labels.right, u"菜单");
    EXPECT_FALSE(state.menu);

    // An open menu shows over its window, with "选择" and "取消" on the keys.
    Key(VK_TSOFT2);
    state = platform::ShellChrome::Gather(240, 320);
    ASSERT_TRUE(state.menu);
    EXPECT_EQ(state.labels.left, u"选择");
    EXPECT_EQ(state.labels.right, u"取消");
    // The menu must be closed before the dialog is made: its loop drops thread messages, so
    // OnProgram's work would be lost and its wait would not end.
    Key(VK_TBACK);

    // A dialog over it brings its own title and keys; the main window's come back after.
    HWND dialog = MakeDialog(main, u"设置 ");
    MakeBar(dialog, kBarOkCancel);
    state = platform::ShellChrome::Gather(240, 320);
    EXPECT_EQ(state.title, u"设置 ");
    EXPECT_EQ(state.labels.left, u"确定");
    OnProgram([&] {
        DestroyWindow(dialog);
        // Brings the main window to the front explicitly, so the title and keys checked next do
        // not depend on which window is activated after the dialog goes.
        SetForegroundWindow(main);
    });
    state = platform::ShellChrome::Gather(240, 320);
    EXPECT_EQ(state.title, u"鸣钟精灵 ");
    EXPECT_EQ(state.labels.left, u"隐藏");

    // Hidden, the main window leaves the screen to the home screen and its keys.
    OnProgram([&] { ShowWindow(main, SW_HIDE); });
    state = platform::ShellChrome::Gather(240, 320);
    EXPECT_EQ(state.foreground, platform::Shell::Instance().Home());
    EXPECT_EQ(state.title, u"");
    EXPECT_EQ(state.labels.left, u"开始");
    // Hiding the window takes its keys off the screen but does not destroy the bar.
    EXPECT_TRUE(IsWindow(mainBar));
}

// The bar's entry of the window dump, null when it is not there.
nlohmann::ordered_json BarEntry(HWND bar) {
    // Kept in a variable because the loop goes through a part of it; a temporary could be gone
    // before the loop starts.
    const nlohmann::ordered_json dump = platform::WindowManager::Instance().DumpWindows();
    for (const auto& window : dump["windows"]) {
        // An entry without a handle reads as 0 and is passed over, where a direct lookup could
        // fail.
        if (window.value("hwnd", std::uintptr_t{0}) == reinterpret_cast<std::uintptr_t>(bar))
            return window;
    }
    // Becomes a JSON null, which the test looks for with is_null before it reads any field.
    return nullptr;
}

TEST_F(ShellWindowTest, WindowDumpTellsTheKeysAndTheOpenMenu) {
    HWND window = MakeWindow();
    HWND bar = MakeBar(window, kBarMain);
    nlohmann::ordered_json entry = BarEntry(bar);
    ASSERT_FALSE(entry.is_null());
    EXPECT_EQ(entry["class"], "menu_worker");
    // ordered_json compares its fields in order, so "text" has to come before "enabled" in the
    // dump as well.
    EXPECT_EQ(entry["keys"], nlohmann::ordered_json::parse(
                                 R"([{"text": "隐藏", "enabled": true},
                                     {"text": "菜单", "enabled": true}])"));
    // The menu field is there only while a menu is open, so its absence is the sign of a closed
    // one.
    EXPECT_FALSE(entry.contains("menu"));
    Key(VK_TSOFT2);
    Key(VK_DOWN);
    entry = BarEntry(bar);
    EXPECT_EQ(entry["keys"][0]["text"], "选择");
    // The menu has nine rows, three of them separators, which leaves six items. The selection
    // counts from 0 over these, so one Down gives 1, "声音", although a separator stands before it.
    EXPECT_EQ(entry["menu"], nlohmann::ordered_json::parse(
                                 R"({"items": ["报时", "声音", "设置", "信息", "关于", "退出"],
                                     "selected": 1})"));
    // Closing the menu brings the program thread back to its own loop, where TearDown's request to
    // quit is taken.
    Key(VK_TBACK);
}

}  // namespace
}  // namespace shell_test
