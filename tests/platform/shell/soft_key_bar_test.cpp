// What the soft keys and Back do to the window in front, as messages.
#include "platform/shell/menu_bar_registry.h"
#include "platform/shell/shell.h"
#include "shell_test_support.h"
#include "winres.h"

namespace shell_test {
namespace {

using SoftKeyBarTest = ShellTest;

#define EXPECT_MESSAGES(actual, ...)                                                 \
    do {                                                                             \
        const std::vector<Message> expected_ = {__VA_ARGS__};                        \
        const std::vector<Message> actual_ = (actual);                               \
        EXPECT_EQ(actual_, expected_)                                                \
            << "expected" << Describe(expected_) << "\nactual" << Describe(actual_); \
    } while (0)

constexpr LPARAM BackPress = MAKELPARAM(0, VK_TBACK);
constexpr LPARAM BackRelease = MAKELPARAM(MOD_KEYUP, VK_TBACK);

bool MenuOpen(HWND bar) {
    auto state = platform::MenuBarRegistry::Instance().Find(bar);
    return state && state->MenuOpen();
}

TEST_F(SoftKeyBarTest, PlainKeysSendTheirCommands) {
    HWND window = MakeWindow();
    MakeBar(window, kBarOkCancel);
    Key(VK_TSOFT1);
    Key(VK_TSOFT2);
    EXPECT_MESSAGES(Take(), {WM_COMMAND, IDOK, 0}, {WM_COMMAND, IDCANCEL, 0});
}

TEST_F(SoftKeyBarTest, MenuKeysChooseARowAndSendItsCommand) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;  // after the right soft key opened the menu
        UINT command;            // 0: none
    };
    const Case cases[] = {
        {"down past the separator, action", {VK_DOWN, VK_RETURN}, 40062},
        {"up wraps to the last row", {VK_UP, VK_RETURN}, 40008},
        {"the left soft key selects", {VK_DOWN, VK_DOWN, VK_TSOFT1}, 40046},
        {"a digit chooses its row", {'5'}, 40014},
        {"back cancels", {VK_DOWN, VK_TBACK}, 0},
        {"the right soft key cancels", {VK_DOWN, VK_TSOFT2}, 0},
    };
    HWND window = MakeWindow();
    HWND bar = MakeBar(window, kBarMain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(VK_TSOFT2);
        ASSERT_TRUE(MenuOpen(bar));
        for (UINT vk : c.keys) Key(vk);
        EXPECT_FALSE(MenuOpen(bar));
        if (c.command != 0) {
            EXPECT_MESSAGES(Take(), {WM_COMMAND, c.command, 0});
        } else {
            EXPECT_MESSAGES(Take());
        }
    }
    // The left key of the same bar still sends its own command.
    Key(VK_TSOFT1);
    EXPECT_MESSAGES(Take(), {WM_COMMAND, 40007, 0});
}

TEST_F(SoftKeyBarTest, TakenOverBackIsReportedAndDoesNothingElse) {
    HWND dialog = MakeDialog(nullptr, u"对话 ", true);
    OverrideBack(MakeBar(dialog, kBarOkCancel));
    Key(VK_TBACK);
    EXPECT_MESSAGES(Take(), {WM_HOTKEY, VK_TBACK, BackPress}, {WM_HOTKEY, VK_TBACK, BackRelease});
    EXPECT_EQ(GetForegroundWindow(), dialog);
    // The edit box with the focus was left alone until the dialog passes Back on.
    WCHAR text[16] = {};
    GetDlgItemTextW(dialog, kEditId, text, 16);
    EXPECT_EQ(std::u16string(text), u"abc");
    OnProgram([] { SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, BackPress); });
    OnProgram([] { SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, BackRelease); });
    GetDlgItemTextW(dialog, kEditId, text, 16);
    EXPECT_EQ(std::u16string(text), u"ab");
}

TEST_F(SoftKeyBarTest, BackOfItsOwnDeletesInAnEditCancelsADialogAndLeavesAWindow) {
    // An edit box with the focus loses a character; nothing reaches the dialog.
    HWND dialog = MakeDialog(nullptr, u"对话 ", true);
    MakeBar(dialog, kBarOkCancel);
    Key(VK_TBACK);
    WCHAR text[16] = {};
    GetDlgItemTextW(dialog, kEditId, text, 16);
    EXPECT_EQ(std::u16string(text), u"ab");
    EXPECT_MESSAGES(Take());
    // Elsewhere in a dialog, Back is Cancel.
    OnProgram([&] { SetFocus(nullptr); });
    Key(VK_TBACK);
    EXPECT_MESSAGES(Take(), {WM_COMMAND, IDCANCEL, 0});
    // The same in a dialog without a bar, where the shell itself acts.
    OnProgram([&] { DestroyWindow(dialog); });
    HWND bare = MakeDialog(nullptr, u"无栏 ", true);
    Key(VK_TBACK);
    GetDlgItemTextW(bare, kEditId, text, 16);
    EXPECT_EQ(std::u16string(text), u"ab");
    OnProgram([&] { SetFocus(nullptr); });
    Key(VK_TBACK);
    EXPECT_MESSAGES(Take(), {WM_COMMAND, IDCANCEL, 0});
    // A window of another kind steps back, and the home screen comes to the front.
    HWND window = MakeWindow();
    MakeBar(window, kBarMain);
    Key(VK_TBACK);
    EXPECT_MESSAGES(Take());
    EXPECT_EQ(GetForegroundWindow(), platform::Shell::Instance().Home());
}

TEST_F(SoftKeyBarTest, KeysGoToTheShownBarOfTheWindowInFront) {
    HWND window = MakeWindow();
    HWND main = MakeBar(window, kBarMain);
    HWND other = MakeBar(window, kBarOkCancel, SHCMBF_HIDDEN);
    EXPECT_EQ(SHFindMenuBar(window), main);
    Key(VK_TSOFT1);
    OnProgram([&] {
        ShowWindow(main, SW_HIDE);
        ShowWindow(other, SW_SHOW);
    });
    EXPECT_EQ(SHFindMenuBar(window), other);
    EXPECT_EQ(GetForegroundWindow(), window) << "a bar never takes the activation";
    Key(VK_TSOFT1);
    // A window with no bar shown gets no soft keys at all.
    OnProgram([&] { ShowWindow(other, SW_HIDE); });
    Key(VK_TSOFT1);
    EXPECT_MESSAGES(Take(), {WM_COMMAND, 40007, 0}, {WM_COMMAND, IDOK, 0});
    // Nor does a window behind the one in front.
    OnProgram([&] { ShowWindow(other, SW_SHOW); });
    MakeWindow(nullptr, u"前 ");
    Key(VK_TSOFT1);
    EXPECT_MESSAGES(Take());
}

TEST_F(SoftKeyBarTest, DisabledKeysAndGrayedRowsDoNothing) {
    HWND window = MakeWindow();
    HWND bar = MakeBar(window, kBarGrayed);
    Key(VK_TSOFT1);
    Key(VK_TSOFT2);
    Key('2');  // the grayed row: the menu stays open
    EXPECT_TRUE(MenuOpen(bar));
    Key('3');
    EXPECT_MESSAGES(Take(), {WM_COMMAND, 303, 0});
}

void CALLBACK DestroyOnTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    DestroyWindow(hwnd);
}

TEST_F(SoftKeyBarTest, BarGoesWithItsWindowEvenWithItsMenuOpen) {
    HWND window = MakeWindow();
    HWND bar = MakeBar(window, kBarMain);
    OnProgram([&] { SetTimer(window, 1, 100, DestroyOnTimer); });
    Key(VK_TSOFT2);
    ASSERT_TRUE(MenuOpen(bar));
    Sleep(200);  // the timer fires inside the menu's loop
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(platform::MenuBarRegistry::Instance().Find(bar), nullptr);
    // The program thread's own loop runs again.
    bool ran = false;
    OnProgram([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_MESSAGES(Take());
}

TEST_F(SoftKeyBarTest, CreationChecksItsArguments) {
    HWND window = MakeWindow();
    struct Case {
        const char* name;
        DWORD cbSize;
        HWND parent;
        UINT bar;
        DWORD error;
    };
    const Case cases[] = {
        {"size of neither form", 20, window, kBarOk, ERROR_INVALID_PARAMETER},
        {"no parent", SHMENUBARINFO_PHONE_SIZE, nullptr, kBarOk, ERROR_INVALID_PARAMETER},
        {"no such bar", SHMENUBARINFO_PHONE_SIZE, window, 999, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"malformed bar", SHMENUBARINFO_PHONE_SIZE, window, kBarShort, ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        SHMENUBARINFO info;
        info.cbSize = c.cbSize;
        info.hwndParent = c.parent;
        info.nToolBarId = c.bar;
        info.hInstRes = TestModule();
        BOOL made = TRUE;
        DWORD error = 0;
        OnProgram([&] {
            made = SHCreateMenuBar(&info);
            error = GetLastError();
        });
        EXPECT_FALSE(made) << c.name;
        EXPECT_EQ(error, static_cast<DWORD>(c.error)) << c.name;
        EXPECT_EQ(info.hwndMB, nullptr) << c.name;
    }
    EXPECT_EQ(SHFindMenuBar(window), nullptr);
    // The structure's own size is as good as the phone's 36 bytes.
    SHMENUBARINFO info;
    info.cbSize = sizeof info;
    info.hwndParent = window;
    info.nToolBarId = kBarOk;
    info.hInstRes = TestModule();
    BOOL made = FALSE;
    OnProgram([&] { made = SHCreateMenuBar(&info); });
    EXPECT_TRUE(made);
    EXPECT_EQ(SHFindMenuBar(window), info.hwndMB);
}

}  // namespace
}  // namespace shell_test
