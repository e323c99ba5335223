// The messages a window receives as it is made, shown, activated, hidden and destroyed.
#include <fstream>
#include <string>
#include <vector>

#include "platform/hardware/event_log.h"
#include "platform/user/user_test.h"
#include "testing/temp_dir.h"

namespace user_test {
namespace {

using WindowMessagesTest = UserTest;

// Pins down the exact order of messages that windows receive, along with the foreground, focus and
// z-order that result. The recording window class logs each message, and a test clears the log,
// performs one action and compares the log with a table ended by {0}. An entry's flags say which
// parameters are compared; without kWParam or kLParam the numbers in it are not checked. Names are
// given to windows after creation and still match the messages sent during it. Further tests cover
// subclassing, window text, failed creation and the event log.
const ExpectedMessage kCreateVisible[] = {
    {WM_CREATE, 0, 0, 0, "a"},
    {WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(100, 100), "a"},
    {WM_MOVE, kLParam, 0, MAKELPARAM(0, 0), "a"},
    {WM_SHOWWINDOW, kWParam, TRUE, 0, "a"},
    {WM_WINDOWPOSCHANGING, 0, 0, 0, "a"},
    {WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, 0, "a"},
    {WM_SETFOCUS, kWParam, 0, 0, "a"},
    {WM_WINDOWPOSCHANGED, 0, 0, 0, "a"},
    {0}};

TEST_F(WindowMessagesTest, VisibleTopLevelWindowIsCreatedShownAndActivated) {
    HWND a = MakeWindow("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(Messages().Matches(kCreateVisible, "create"));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_TRUE(IsWindowVisible(a));
    DestroyWindow(a);
}

TEST_F(WindowMessagesTest, SecondWindowTakesActivationAndGivesItBackWhenDestroyed) {
    HWND a = MakeWindow("a");
    // Drops the creation of the first window, so that the table below starts with the second one.
    Messages().Clear();
    HWND b = MakeWindow("b");
    // Built inside the test because the activation and focus entries carry the other window's
    // handle. The old window hears of its loss before the new one hears of its gain, first for
    // activation and then for focus, and all of it falls between the two position messages of the
    // new window.
    const ExpectedMessage kActivateB[] = {
        {WM_CREATE, 0, 0, 0, "b"},
        {WM_SIZE, 0, 0, 0, "b"},
        {WM_MOVE, 0, 0, 0, "b"},
        {WM_SHOWWINDOW, kWParam, TRUE, 0, "b"},
        {WM_WINDOWPOSCHANGING, 0, 0, 0, "b"},
        {WM_ACTIVATE, kWParam | kLParam, WA_INACTIVE, reinterpret_cast<LPARAM>(b), "a"},
        {WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, reinterpret_cast<LPARAM>(a), "b"},
        {WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(b), 0, "a"},
        {WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(a), 0, "b"},
        {WM_WINDOWPOSCHANGED, 0, 0, 0, "b"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kActivateB, "second window"));
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b) << "b is above a";

    DestroyWindow(b);
    // The window is hidden and activation handed back before WM_DESTROY, so both windows still
    // exist while they exchange these messages.
    const ExpectedMessage kDestroyB[] = {
        {WM_WINDOWPOSCHANGING, 0, 0, 0, "b"},
        {WM_WINDOWPOSCHANGED, 0, 0, 0, "b"},
        {WM_ACTIVATE, kWParam | kLParam, WA_INACTIVE, reinterpret_cast<LPARAM>(a), "b"},
        {WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, reinterpret_cast<LPARAM>(b), "a"},
        {WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(a), 0, "b"},
        {WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(b), 0, "a"},
        {WM_DESTROY, 0, 0, 0, "b"},
        {WM_NCDESTROY, 0, 0, 0, "b"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kDestroyB, "destroy"));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    DestroyWindow(a);
}

TEST_F(WindowMessagesTest, HidingTheActiveWindowActivatesItsOwner) {
    HWND owner = MakeWindow("owner");
    // Shown after the owner and so above it. Without this window, the owner would also be the next
    // one down, and the test could not tell the two rules apart.
    HWND other = MakeWindow("other");
    HWND popup = MakeWindow("popup", WS_POPUP | WS_VISIBLE, owner);
    ASSERT_EQ(GetForegroundWindow(), popup);
    EXPECT_EQ(GetParent(popup), owner) << "a pop-up's parent is its owner";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    Messages().Clear();
    EXPECT_TRUE(ShowWindow(popup, SW_HIDE));
    const ExpectedMessage kHide[] = {{WM_SHOWWINDOW, kWParam, FALSE, 0, "popup"},
                                     {WM_WINDOWPOSCHANGING, 0, 0, 0, "popup"},
                                     {WM_WINDOWPOSCHANGED, 0, 0, 0, "popup"},
                                     {WM_ACTIVATE, kWParam, WA_INACTIVE, 0, "popup"},
                                     {WM_ACTIVATE, kWParam, WA_ACTIVE, 0, "owner"},
                                     {WM_KILLFOCUS, 0, 0, 0, "popup"},
                                     {WM_SETFOCUS, 0, 0, 0, "owner"},
                                     {0}};
    EXPECT_TRUE(Messages().Matches(kHide, "hide"));
    EXPECT_EQ(GetForegroundWindow(), owner) << "the owner, not the window below";
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked.
    EXPECT_FALSE(ShowWindow(popup, SW_HIDE)) << "it was hidden already";
    // Raising the owner keeps what it owns above it.
    ShowWindow(popup, SW_SHOWNA);
    // The pop-up is shown again without being activated; bringing `other` to the front first means
    // that the next call really has to raise the owner.
    SetForegroundWindow(other);
    SetForegroundWindow(owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), popup);
    DestroyWindow(owner);
    // This is also why the pop-up is not destroyed separately here.
    EXPECT_FALSE(IsWindow(popup)) << "owned windows go with their owner";
    DestroyWindow(other);
}

TEST_F(WindowMessagesTest, ChildrenAreDestroyedAfterTheirParentsWmDestroyAndBeforeItsNcDestroy) {
    HWND parent = MakeWindow("parent");
    HWND child = CreateWindowExW(
        0, testing_support::RecordingClass(), u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, parent,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
    Messages().Name(child, "child");
    // A child gets neither activation nor focus messages when it is shown, unlike a top-level
    // window. The size comes packed with the width in the low word: MAKELPARAM(30, 40).
    const ExpectedMessage kCreateChild[] = {{WM_CREATE, 0, 0, 0, "child"},
                                            {WM_SIZE, kLParam, 0, MAKELPARAM(30, 40), "child"},
                                            {WM_MOVE, kLParam, 0, MAKELPARAM(10, 20), "child"},
                                            {WM_SHOWWINDOW, kWParam, TRUE, 0, "child"},
                                            {WM_WINDOWPOSCHANGING, 0, 0, 0, "child"},
                                            {WM_WINDOWPOSCHANGED, 0, 0, 0, "child"},
                                            {0}};
    // The parent's own creation first.
    Messages().Take();
    // This first child is thrown away and made again after the log is cleared, so that the log
    // holds the creation of one child and nothing of the parent.
    DestroyWindow(child);
    Messages().Clear();
    child = CreateWindowExW(0, testing_support::RecordingClass(), u"", WS_CHILD | WS_VISIBLE, 10,
                            20, 30, 40, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)),
                            nullptr, nullptr);
    Messages().Name(child, "child");
    EXPECT_TRUE(Messages().Matches(kCreateChild, "create child"));
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), child);
    RECT r;
    GetWindowRect(child, &r);
    // The parent sits at (0, 0) without a border, so the child's screen position equals the 10 and
    // 20 it was created with.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 10);

    // Gives the child the focus, so that destroying the parent must take it from the child while
    // the activation is lost by the parent.
    SetFocus(child);
    Messages().Clear();
    DestroyWindow(parent);
    // WM_DESTROY runs from the parent down and WM_NCDESTROY from the child up, so a parent can
    // still reach its children in WM_DESTROY, and they are gone by its WM_NCDESTROY.
    const ExpectedMessage kDestroy[] = {{WM_WINDOWPOSCHANGING, 0, 0, 0, "parent"},
                                        {WM_WINDOWPOSCHANGED, 0, 0, 0, "parent"},
                                        {WM_ACTIVATE, kWParam, WA_INACTIVE, 0, "parent"},
                                        {WM_KILLFOCUS, 0, 0, 0, "child"},
                                        {WM_DESTROY, 0, 0, 0, "parent"},
                                        {WM_DESTROY, 0, 0, 0, "child"},
                                        {WM_NCDESTROY, 0, 0, 0, "child"},
                                        {WM_NCDESTROY, 0, 0, 0, "parent"},
                                        {0}};
    EXPECT_TRUE(Messages().Matches(kDestroy, "destroy parent"));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// A subclass that counts and hands everything to the procedure it replaced.
WNDPROC g_previous = nullptr;
int g_subclassed = 0;
// Needs g_previous set before any message arrives. It stays installed until the window is
// destroyed, so the destruction messages pass through here too.
LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Counts only this private message, because others may pass through as well and would make the
    // total depend on them.
    if (message == WM_USER + 5) ++g_subclassed;
    return CallWindowProcW(g_previous, hwnd, message, wParam, lParam);
}

TEST_F(WindowMessagesTest, WindowValuesAndSubclassing) {
    HWND a = MakeWindow("a");
    // Returns the value that was replaced, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongW(a, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongW(a, GWL_USERDATA), 1234);
    EXPECT_TRUE(GetWindowLongW(a, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetWindowLongW(a, 0), 0) << "the class has no extra bytes";
    // Zero could also be a stored value, so the last error is what shows that the index was
    // refused.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

    // SetWindowLongW installs the new procedure and hands back the old one in one step, which is
    // the only chance to get it for passing messages on.
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongW(a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(g_previous, nullptr);
    Messages().Clear();
    SendMessageW(a, WM_USER + 5, 1, 2);
    EXPECT_EQ(g_subclassed, 1);
    const ExpectedMessage kPassedOn[] = {{WM_USER + 5, kWParam | kLParam, 1, 2, "a"}, {0}};
    EXPECT_TRUE(Messages().Matches(kPassedOn, "subclass"));

    EXPECT_TRUE(SetWindowTextW(a, u"标题 "));
    WCHAR text[16];
    // Two characters and the trailing space make 3; the terminator is not counted.
    EXPECT_EQ(GetWindowTextW(a, text, 16), 3);
    EXPECT_EQ(std::u16string(text), u"标题 ");
    // A buffer of 2 has room for one character and the terminator.
    EXPECT_EQ(GetWindowTextW(a, text, 2), 1) << "cut to the buffer";
    EXPECT_EQ(GetWindowTextLengthW(a), 3);
    EXPECT_EQ(FindWindowW(u"recorder", u"标题 "), a) << "class names ignore case";
    // Only the trailing space is missing, and that is enough for no match.
    EXPECT_EQ(FindWindowW(nullptr, u"标题"), nullptr) << "titles must match exactly";
    DestroyWindow(a);
    EXPECT_EQ(FindWindowW(u"Recorder", u"标题 "), nullptr);
    EXPECT_EQ(GetWindowLongW(a, GWL_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Each failure must give both an empty result and its own last error, as the empty result alone
// does not tell the causes apart.
TEST_F(WindowMessagesTest, CreationFailsCleanly) {
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(CreateWindowExW(0, testing_support::RecordingClass(), u"", WS_CHILD, 0, 0, 1, 1,
                              nullptr, nullptr, nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    WNDCLASSW again;
    again.lpfnWndProc = DefWindowProcW;
    // Differs from the registered class only in case, and still counts as the same name.
    again.lpszClassName = u"RECORDER";
    EXPECT_EQ(RegisterClassW(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowMessagesTest, MovingSendsWindowPosThenMoveAndSize) {
    HWND a = MakeWindow("a");
    Messages().Clear();
    MoveWindow(a, 5, 6, 70, 80, TRUE);
    // On a move the position messages come before WM_MOVE and WM_SIZE, whereas creation sends
    // WM_SIZE and WM_MOVE first and in the opposite order.
    const ExpectedMessage kMove[] = {
        {WM_WINDOWPOSCHANGING, 0, 0, 0, "a"},
        {WM_WINDOWPOSCHANGED, 0, 0, 0, "a"},
        {WM_MOVE, kLParam, 0, MAKELPARAM(5, 6), "a"},
        {WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(70, 80), "a"},
        {0}};
    EXPECT_TRUE(Messages().Matches(kMove, "move"));
    MoveWindow(a, 5, 6, 70, 80, TRUE);
    // The position messages are sent even when nothing changes; only the two that report a new
    // place or size are left out.
    const ExpectedMessage kSame[] = {{WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}, {0}};
    EXPECT_TRUE(Messages().Matches(kSame, "no change: no WM_MOVE, no WM_SIZE"));
    RECT client;
    GetClientRect(a, &client);
    EXPECT_EQ(client.right, 70);
    EXPECT_EQ(client.bottom, 80);
    DestroyWindow(a);
}

TEST_F(WindowMessagesTest, DisablingMovesTheFocusAwayAndSendsWmEnable) {
    HWND a = MakeWindow("a");
    Messages().Clear();
    // EnableWindow returns whether the window was disabled before, so FALSE here is not a failure.
    EXPECT_FALSE(EnableWindow(a, FALSE)) << "it was enabled";
    // The focus goes first, with a null wParam since no other window receives it, and WM_ENABLE
    // follows.
    const ExpectedMessage kDisable[] = {
        {WM_KILLFOCUS, kWParam, 0, 0, "a"}, {WM_ENABLE, kWParam, FALSE, 0, "a"}, {0}};
    EXPECT_TRUE(Messages().Matches(kDisable, "disable"));
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_EQ(SetFocus(a), nullptr) << "a disabled window takes no focus";
    EXPECT_TRUE(EnableWindow(a, TRUE)) << "it was disabled";
    DestroyWindow(a);
}

TEST_F(WindowMessagesTest, TopLevelWindowsAreLoggedAsTheyChange) {
    testing_support::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    // Opened before the window is made, or its \"create\" entry would be missed.
    ASSERT_TRUE(platform::EventLog::Instance().Open(log.string()));
    HWND a = CreateWindowExW(0, testing_support::RecordingClass(), u"甲 ", WS_POPUP | WS_VISIBLE, 0,
                             0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The child is created, shown and destroyed while the log is open, yet it must leave no entry,
    // as the check on each line accepts the top-level window alone.
    HWND child = CreateWindowExW(0, testing_support::RecordingClass(), u"", WS_CHILD | WS_VISIBLE,
                                 0, 0, 5, 5, a, nullptr, nullptr, nullptr);
    ShowWindow(a, SW_HIDE);
    DestroyWindow(child);
    DestroyWindow(a);
    // Closed before reading, so that the file is complete.
    platform::EventLog::Instance().Close();
    std::ifstream in(log);
    std::vector<std::string> actions;
    std::string line;
    const std::string hwnd = std::to_string(reinterpret_cast<std::uintptr_t>(a));
    while (std::getline(in, line)) {
        // The log may hold other kinds of events, which are skipped.
        if (line.find("\"ev\":\"window\"") == std::string::npos) continue;
        EXPECT_NE(line.find("\"hwnd\":" + hwnd + ",\"class\":\"Recorder\",\"title\":\"甲 \""),
                  std::string::npos)
            << line;
        // Skips the 10 characters of the key, its colon and the opening quote; the value then runs
        // up to the next quote.
        const auto at = line.find("\"action\":\"") + 10;
        actions.push_back(line.substr(at, line.find('"', at) - at));
    }
    // The window is already hidden when it is destroyed, so no second \"hide\" comes before
    // \"destroy\".
    const std::vector<std::string> expected = {"create", "show", "activate", "hide", "destroy"};
    EXPECT_EQ(actions, expected);
}

}  // namespace
}  // namespace user_test
