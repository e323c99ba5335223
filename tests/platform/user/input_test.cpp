// Keys: to the focus window, to hotkeys first, or to everything with AllKeys.
#include <fstream>
#include <string>

#include "platform/hardware/event_log.h"
#include "platform/user/keyboard.h"
#include "platform/user/user_test.h"
#include "testing/temp_dir.h"

namespace user_test {
namespace {

using platform::KeySource;
using platform::PressKey;

// Keys are pressed through PressKey or keybd_event, and the recorded messages show who got them:
// the focus window, the active window when there is no focus, or the holder of a hotkey. Pressing
// puts messages in a queue and Pump delivers them, so the tests press, pump and then compare.
// Hotkeys and the AllKeys mode are not tied to the fixture, and a test that changes them puts them
// back before the next one. The last tests cover the event log, the key state, the case of no
// window, and the take-over function fetched from coredll.dll.
class InputTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        owner_ = MakeWindow("main");
        Messages().Clear();
    }
    void TearDown() override {
        // Ends the mode even when a test stopped halfway, so that hotkeys work in the next one.
        AllKeys(FALSE);
        DestroyWindow(owner_);
        UserTest::TearDown();
    }
    // Press and release together; both wait in the queue until Pump runs.
    static void Press(UINT vk, KeySource source = KeySource::Keypad) {
        PressKey(vk, true, source);
        PressKey(vk, false, source);
    }
    HWND owner_ = nullptr;
};

TEST_F(InputTest, KeysGoToTheFocusWindowWithTheirCharacter) {
    HWND child = CreateWindowExW(0, testing_support::RecordingClass(), u"", WS_CHILD | WS_VISIBLE,
                                 0, 0, 10, 10, owner_, nullptr, nullptr, nullptr);
    Messages().Name(child, "child");
    SetFocus(child);
    // Naming and focusing come first, so that the focus messages are cleared and the list can
    // start with the key.
    Messages().Clear();
    Press('7');
    Pump();
    // The lParam of the press is the repeat count 1. The release adds the top two bits, previously
    // down and being released: 0x80000000 + 0x40000000 + 1 = 0xC0000001.
    const ExpectedMessage kKeys[] = {
        {WM_KEYDOWN, kWParam | kLParam, '7', 1, "child"},
        {WM_CHAR, kWParam, '7', 0, "child"},
        {WM_KEYUP, kWParam | kLParam, '7', static_cast<LPARAM>(0xC0000001u), "child"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kKeys, "digit"));
    Press(VK_TSTAR);
    Pump();
    const ExpectedMessage kStar[] = {{WM_KEYDOWN, kWParam, VK_TSTAR},
                                     {WM_CHAR, kWParam, '*'},
                                     {WM_KEYUP, kWParam, VK_TSTAR},
                                     {0}};
    EXPECT_TRUE(Messages().Matches(kStar, "star"));
    // The child still exists but no longer has the focus, so the keys must now go to the active
    // window, main.
    SetFocus(nullptr);
    Messages().Clear();
    Press(VK_UP);
    Pump();
    const ExpectedMessage kNoFocus[] = {
        {WM_KEYDOWN, kWParam, VK_UP, 0, "main"}, {WM_KEYUP, kWParam, VK_UP, 0, "main"}, {0}};
    EXPECT_TRUE(Messages().Matches(kNoFocus, "no focus: the active window"));
    DestroyWindow(child);
}

TEST_F(InputTest, HotkeyWithKeyUpReportsPressAndRelease) {
    ASSERT_TRUE(RegisterHotKey(owner_, 1001, MOD_KEYUP, 131));
    Press(131);
    Pump();
    // The low word of lParam holds the modifiers and the high word the key. The press carries 0
    // there and the release MOD_KEYUP, which is how a receiver tells them apart.
    const ExpectedMessage kBoth[] = {
        {WM_HOTKEY, kWParam | kLParam, 1001, MAKELPARAM(0, 131), "main"},
        {WM_HOTKEY, kWParam | kLParam, 1001, MAKELPARAM(MOD_KEYUP, 131), "main"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kBoth, "press and release"));
    EXPECT_TRUE(UnregisterHotKey(owner_, 1001));
    // The first call has already removed the id, so the second finds nothing.
    EXPECT_FALSE(UnregisterHotKey(owner_, 1001));

    // Without MOD_KEYUP the hotkey covers the press alone, and the release travels on as a normal
    // WM_KEYUP.
    ASSERT_TRUE(RegisterHotKey(owner_, 5, 0, VK_F1));
    Press(VK_F1);
    Pump();
    const ExpectedMessage kPressOnly[] = {
        {WM_HOTKEY, kWParam | kLParam, 5, MAKELPARAM(0, VK_F1), "main"},
        {WM_KEYUP, kWParam, VK_F1, 0, "main"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kPressOnly, "press only; the release goes on"));
    UnregisterHotKey(owner_, 5);
}

TEST_F(InputTest, AKeyBelongsToOneHotkeyUntilTakenAway) {
    HWND tray = MakeWindow("tray", WS_POPUP);
    ASSERT_TRUE(RegisterHotKey(tray, 1, MOD_KEYUP, VK_TSOFT2));
    // Refused although window and id differ: the key itself is what can be held just once.
    EXPECT_FALSE(RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TSOFT2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    EXPECT_FALSE(RegisterHotKey(owner_, 1001, MOD_KEYUP, 0)) << "no key";
    // Works by modifiers and key, not by window and id, so a caller can free a key that another
    // window holds.
    EXPECT_TRUE(UnregisterFunc1(MOD_KEYUP, VK_TSOFT2));
    EXPECT_FALSE(UnregisterFunc1(MOD_KEYUP, VK_TSOFT2)) << "nothing left to take";
    EXPECT_TRUE(RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TSOFT2));
    Messages().Clear();
    Press(VK_TSOFT2);
    Pump();
    // Both the press and the release carry id 1001 and go to main; nothing reaches the tray window
    // any more.
    const ExpectedMessage kMine[] = {
        {WM_HOTKEY, kWParam, 1001, 0, "main"}, {WM_HOTKEY, kWParam, 1001, 0, "main"}, {0}};
    EXPECT_TRUE(Messages().Matches(kMine, "taken over"));
    DestroyWindow(tray);
    // The window's hotkeys go with it.
    EXPECT_TRUE(UnregisterHotKey(owner_, 1001));
}

TEST_F(InputTest, AKeyTakenFromItsStandingHolderGoesBackWhenTheTakerGoes) {
    HWND tray = MakeWindow("tray", WS_POPUP);
    ASSERT_TRUE(RegisterHotKey(tray, 1, MOD_KEYUP, VK_TSOFT2));
    ASSERT_TRUE(RegisterHotKey(tray, 3, MOD_KEYUP, VK_TVOLUMEUP));
    // Called after the registrations, so both keys count as the tray's standing ones.
    platform::KeepHotkeysAsStanding(tray);
    HWND taker = MakeWindow("taker", WS_POPUP);
    UnregisterFunc1(MOD_KEYUP, VK_TSOFT2);
    ASSERT_TRUE(RegisterHotKey(taker, 1001, MOD_KEYUP, VK_TSOFT2));
    // A key let go on purpose stays free while its taker lives.
    UnregisterFunc1(MOD_KEYUP, VK_TVOLUMEUP);
    // Ends the take-over. VK_TSOFT2 must return to tray under its old id 1, while VK_TVOLUMEUP,
    // which the taker did not register, stays free and reaches main as a plain key.
    DestroyWindow(taker);
    Messages().Clear();
    Press(VK_TSOFT2);
    Press(VK_TVOLUMEUP);
    Pump();
    const ExpectedMessage kBack[] = {
        {WM_HOTKEY, kWParam | kLParam, 1, MAKELPARAM(0, VK_TSOFT2), "tray"},
        {WM_HOTKEY, kWParam | kLParam, 1, MAKELPARAM(MOD_KEYUP, VK_TSOFT2), "tray"},
        {WM_KEYDOWN, kWParam, VK_TVOLUMEUP, 0, "main"},
        {WM_KEYUP, kWParam, VK_TVOLUMEUP, 0, "main"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kBack, "the shell's key back"));
    // Nor does a standing holder come back once it has gone itself.
    UnregisterFunc1(MOD_KEYUP, VK_TSOFT2);
    // With the standing holder gone too, registering and dropping the key on owner_ must leave it
    // without a holder, so it arrives as ordinary key messages.
    DestroyWindow(tray);
    ASSERT_TRUE(RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TSOFT2));
    EXPECT_TRUE(UnregisterHotKey(owner_, 1001));
    Messages().Clear();
    Press(VK_TSOFT2);
    Pump();
    const ExpectedMessage kFree[] = {{WM_KEYDOWN, kWParam, VK_TSOFT2, 0, "main"},
                                     {WM_KEYUP, kWParam, VK_TSOFT2, 0, "main"},
                                     {0}};
    EXPECT_TRUE(Messages().Matches(kFree, "no holder left"));
}

TEST_F(InputTest, AReplayedKeyReachesTheFocusEvenIfTheHotkeyIsTakenAgainAtOnce) {
    ASSERT_TRUE(RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TVOLUMEUP));
    UnregisterHotKey(owner_, 1001);
    // Both events are sent while nobody holds the key, and the hotkey is back before Pump delivers
    // them. That they still arrive as key messages shows the route is chosen when the key is sent,
    // not when it is delivered.
    keybd_event(VK_TVOLUMEUP, 0, 0, 0);
    keybd_event(VK_TVOLUMEUP, 0, KEYEVENTF_KEYUP, 0);
    RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TVOLUMEUP);
    Pump();
    const ExpectedMessage kReplayed[] = {{WM_KEYDOWN, kWParam, VK_TVOLUMEUP, 0, "main"},
                                         {WM_KEYUP, kWParam, VK_TVOLUMEUP, 0, "main"},
                                         {0}};
    EXPECT_TRUE(Messages().Matches(kReplayed, "replay"));
    UnregisterHotKey(owner_, 1001);
}

TEST_F(InputTest, AllKeysBypassesHotkeys) {
    RegisterHotKey(owner_, 1, 0, VK_TSOFT1);
    AllKeys(TRUE);
    // The hotkey is still registered here; the mode merely goes past it, which is why it works
    // again below without a new registration.
    Press(VK_TSOFT1);
    Pump();
    const ExpectedMessage kDirect[] = {
        {WM_KEYDOWN, kWParam, VK_TSOFT1}, {WM_KEYUP, kWParam, VK_TSOFT1}, {0}};
    EXPECT_TRUE(Messages().Matches(kDirect, "all keys"));
    AllKeys(FALSE);
    Press(VK_TSOFT1);
    Pump();
    const ExpectedMessage kHotkey[] = {{WM_HOTKEY}, {WM_KEYUP}, {0}};
    EXPECT_TRUE(Messages().Matches(kHotkey, "hotkeys again"));
    UnregisterHotKey(owner_, 1);
}

TEST_F(InputTest, KeysAndHotkeysAreLogged) {
    testing_support::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    ASSERT_TRUE(platform::EventLog::Instance().Open(log.string()));
    SetWindowTextW(owner_, u"鸣钟精灵 ");
    RegisterHotKey(owner_, 1001, MOD_KEYUP, 131);
    Press(13);
    // Sent by the program instead of the keypad, to see the other source in the log. Only the
    // press is sent here; the release follows at the end of the test.
    keybd_event(117, 0, 0, 0);
    UnregisterHotKey(owner_, 1001);
    // A key taken away is logged as its holder's release; a key nobody holds, as a refusal.
    RegisterHotKey(owner_, 1, MOD_KEYUP, VK_TSOFT2);
    UnregisterFunc1(MOD_KEYUP, VK_TSOFT2);
    UnregisterFunc1(MOD_KEYUP, VK_TSOFT2);
    // Closed before Pump: the entries are made when the calls happen and do not wait for delivery.
    platform::EventLog::Instance().Close();
    Pump();
    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The window is logged by its caption, and 4096 is the MOD_KEYUP passed to RegisterHotKey.
    EXPECT_NE(all.find("\"ev\":\"hotkey\",\"action\":\"register\",\"window\":\"鸣钟精灵 \","
                       "\"id\":1001,\"vk\":131,\"modifiers\":4096,\"ok\":true"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("\"ev\":\"key\",\"vk\":13,\"up\":false,\"source\":\"keypad\""),
              std::string::npos);
    EXPECT_NE(all.find("\"ev\":\"key\",\"vk\":13,\"up\":true,\"source\":\"keypad\""),
              std::string::npos);
    EXPECT_NE(all.find("\"ev\":\"key\",\"vk\":117,\"up\":false,\"source\":\"program\""),
              std::string::npos);
    EXPECT_NE(all.find("\"action\":\"unregister\""), std::string::npos);
    // The first UnregisterFunc1 call is logged with the holder's window and its id 1, although the
    // caller passed neither.
    EXPECT_NE(all.find("\"ev\":\"hotkey\",\"action\":\"unregister\",\"window\":\"鸣钟精灵 \","
                       "\"id\":1,\"vk\":113,\"modifiers\":4096,\"ok\":true"),
              std::string::npos)
        << all;
    // The second call finds no holder, hence the empty window name, id 0 and ok false.
    EXPECT_NE(all.find("\"ev\":\"hotkey\",\"action\":\"unregister\",\"window\":\"\","
                       "\"id\":0,\"vk\":113,\"modifiers\":4096,\"ok\":false"),
              std::string::npos)
        << all;
    // Lets the key go, so that it does not count as held in later tests. The log is already closed
    // and does not see it.
    keybd_event(117, 0, KEYEVENTF_KEYUP, 0);
    Pump();
}

TEST_F(InputTest, KeyStateFollowsTheKeys) {
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
    PressKey(VK_DOWN, true, KeySource::Keypad);
    // The high bit means the key is down now. It is set without a Pump, so the state follows the
    // press itself and not the delivery of its message.
    EXPECT_NE(GetAsyncKeyState(VK_DOWN) & 0x8000, 0);
    PressKey(VK_DOWN, false, KeySource::Keypad);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
    // Empties the queue of the two key messages, which nobody has read yet.
    Pump();
}

TEST_F(InputTest, KeysWithoutAnyWindowAreDropped) {
    DestroyWindow(owner_);
    // Keeps TearDown from destroying the old handle a second time.
    owner_ = nullptr;
    ASSERT_EQ(GetForegroundWindow(), nullptr);
    Press(VK_RETURN);
    MSG msg;
    // With no window to receive it, the key must not be left waiting in the queue either.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

TEST_F(InputTest, TheSystemLibraryHandsOutTheTakeOver) {
    HMODULE core = LoadLibraryW(u"coredll.dll");
    ASSERT_NE(core, nullptr);
    using TakeOver = BOOL (*)(UINT, UINT);
    auto unregister = reinterpret_cast<TakeOver>(GetProcAddressW(core, u"UnregisterFunc1"));
    ASSERT_NE(unregister, nullptr);
    HWND tray = MakeWindow("tray", WS_POPUP);
    ASSERT_TRUE(RegisterHotKey(tray, 1, MOD_KEYUP, VK_TSOFT2));
    // The function obtained by name must act on the same table of hotkeys as a direct call: it
    // frees the tray's key, and owner_ can then register it.
    EXPECT_TRUE(unregister(MOD_KEYUP, VK_TSOFT2));
    EXPECT_TRUE(RegisterHotKey(owner_, 1001, MOD_KEYUP, VK_TSOFT2));
    UnregisterHotKey(owner_, 1001);
    DestroyWindow(tray);
    FreeLibrary(core);
}

}  // namespace
}  // namespace user_test
