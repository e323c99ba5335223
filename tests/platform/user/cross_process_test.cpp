// Windows of one device seen and worked from another process: FindWindowW, PostMessageW,
// SendMessageW (with a send back to the asking process), ShowWindow, SetForegroundWindow.
// The second process is this test program again, running only CrossProcessChild.Run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/device_paths.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/thread_registry.h"
#include "platform/user/user_test.h"
#include "testing/temp_dir.h"

namespace user_test {
namespace {

// A window handle carries its process number above bit 20, so 1001 and 1002 tell whose window a
// handle is.
constexpr DWORD kParent = 1001;
constexpr DWORD kChild = 1002;
constexpr UINT kShowMain = WM_USER + 138;
constexpr UINT kAsk = WM_USER + 7;
constexpr UINT kAskBack = WM_USER + 8;
constexpr UINT kLastWord = WM_USER + 9;
// The trailing space is part of the title: four characters and the space make the length of 5 the
// child expects.
const char16_t kTitle[] = u"鸣钟精灵 ";

// The parent's window: answers kAsk with a question back to the child's window.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before handling, so kAsk is in the log ahead of anything its answer causes.
    Messages().Add(hwnd, message, wParam, lParam);
    if (message == kAsk) {
        // The child is itself waiting in SendMessageW at this moment, so it has to serve this send
        // while it waits; otherwise both processes would wait for each other. With wParam 3 and an
        // answer of 5, the result is 3 * 100 + 5 = 305.
        const LRESULT back = SendMessageW(reinterpret_cast<HWND>(lParam), kAskBack, 0, 0);
        return static_cast<LRESULT>(wParam) * 100 + back;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Answers the parent's question with a fixed 5, which the child finds again in the result of its
// own send.
LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskBack) return 5;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs once per process, however many tests call it, through the static initializer. Parent and
// child both call it, as each registers the classes for its own windows.
void RegisterClasses() {
    static const bool done = [] {
        WNDCLASSW cls;
        cls.lpfnWndProc = ParentProc;
        cls.lpszClassName = u"Dialog2";
        RegisterClassW(&cls);
        cls.lpfnWndProc = ChildProc;
        cls.lpszClassName = u"Asker";
        RegisterClassW(&cls);
        return true;
    }();
    (void)done;
}

// The path of the running test program, so that it can be started again. readlink adds no
// terminating null, hence the length is passed on; a failure gives an empty string.
std::string Self() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// The parent's side. Both processes meet in one run directory, which belongs to this test and is
// handed to the child through its environment.
class CrossProcessTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        saved_ = platform::GetDevicePaths();
        // A copy of the current paths, in which just the run directory changes; the saved ones go
        // back in TearDown.
        platform::DevicePaths paths = saved_;
        paths.run = dir_.path() / "run";
        std::filesystem::create_directories(paths.run);
        platform::SetDevicePaths(paths);
        // Set before the test creates a window, as the number becomes part of the handle.
        platform::SetPhoneProcessId(kParent);
        RegisterClasses();
    }
    void TearDown() override {
        platform::SetPhoneProcessId(0);
        platform::SetDevicePaths(saved_);
        UserTest::TearDown();
    }

    // Starts this program again with a filter that picks the child's test alone. The role chooses
    // what the child does there, and its phone process number is kChild.
    bool Start(const char* role) {
        platform::ProcessLauncher::Launch launch;
        launch.argv = {Self(), "--gtest_filter=CrossProcessChild.Run", "--gtest_brief=1"};
        launch.environment = {std::string("ORLIVAN_USER_CHILD=") + role,
                              "ORLIVAN_USER_RUN=" + (dir_.path() / "run").string()};
        launch.phonePath = u"\\Program Files\\test.exe";
        launch.processId = kChild;
        return platform::ProcessLauncher::Instance().Start(launch);
    }

    // Handles messages while the child runs; virtual time stands still meanwhile, so the
    // timer only fires once it has ended.
    int RunUntilChildEnds() {
        // A timer without a window, so its WM_TIMER comes with a null hwnd and can't be mistaken
        // for a window's own. It wakes GetMessageW, which would otherwise have no reason to return
        // once the child is gone.
        SetTimer(nullptr, 0, 100, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
                // If the child still runs, the loop goes on and the timer fires again later.
                if (platform::ProcessLauncher::Instance().Running() == 0) {
                    KillTimer(nullptr, msg.wParam);
                    break;
                }
                continue;
            }
            DispatchMessageW(&msg);
        }
        // The child's exit status: 0 when its checks passed.
        return platform::ProcessLauncher::Instance().WaitFor(kChild);
    }

    testing_support::TempDir dir_;
    platform::DevicePaths saved_;
};

// The child does the work in its "ask" role; this side serves its messages and then compares what
// the window saw and what state it is left in.
TEST_F(CrossProcessTest, AnotherProcessFindsPostsSendsShowsAndRaises) {
    HWND main = CreateWindowExW(0, u"Dialog2", kTitle, WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
    // Same class but another title, and visible, so the child must find the right window by its
    // title.
    HWND other = CreateWindowExW(0, u"Dialog2", u"其他 ", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    Messages().Name(main, "main");
    // Drops the messages of the creation, leaving what the child causes.
    Messages().Clear();
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(main) >> 20, kParent) << "named by the process";
    ASSERT_TRUE(Start("ask"));
    EXPECT_EQ(RunUntilChildEnds(), 0) << "the other process's checks (its output is above)";
    // In the order the child acts: post, send, show, raise, new title. The lParam of kAsk isn't
    // compared, as it is the child's window handle, unknown here.
    const ExpectedMessage kSeen[] = {{kShowMain, kWParam | kLParam, 0, 0, "main"},
                                     {kAsk, kWParam, 3, 0, "main"},
                                     {WM_SHOWWINDOW, kWParam, TRUE, 0, "main"},
                                     {WM_WINDOWPOSCHANGING, 0, 0, 0, "main"},
                                     {WM_ACTIVATE, kWParam, WA_ACTIVE, 0, "main"},
                                     {WM_SETFOCUS, 0, 0, 0, "main"},
                                     {WM_WINDOWPOSCHANGED, 0, 0, 0, "main"},
                                     {WM_SETTEXT, 0, 0, 0, "main"},
                                     {0}};
    EXPECT_TRUE(Messages().Matches(kSeen, "what the other process did", "main"));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetForegroundWindow(), main);
    WCHAR text[32];
    GetWindowTextW(main, text, 32);
    EXPECT_EQ(std::u16string(text), u"新标题 ");
    DestroyWindow(other);
    DestroyWindow(main);
}

// The child posts one message and ends at once without cleanup. The post must still arrive, and
// its abandoned window must be gone.
TEST_F(CrossProcessTest, APostIsQueuedBeforeThePosterEndsAndADeadProcessIsNotFound) {
    HWND main = CreateWindowExW(0, u"Dialog2", kTitle, WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
    Messages().Name(main, "main");
    Messages().Clear();
    ASSERT_TRUE(Start("vanish"));
    EXPECT_EQ(RunUntilChildEnds(), 0);
    // Handles what may still be queued after the loop above has stopped.
    Pump();
    const ExpectedMessage kLast[] = {{kLastWord, kWParam, 9, 0, "main"}, {0}};
    EXPECT_TRUE(Messages().Matches(kLast, "the last post", "main"));
    // It ended without cleaning up after itself; its window must not be found.
    EXPECT_EQ(FindWindowW(nullptr, u"留下 "), nullptr);
    // The child had no chance to remove this file itself, so its absence means the leftovers of a
    // dead process are cleared from this side.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "run" / "windows" / "1002.json"));
    DestroyWindow(main);
}

TEST_F(CrossProcessTest, ForeignHandlesOfNoLiveProcessFailCleanly) {
    // Shaped like a real handle, but of process 1500, which is neither the parent nor the child.
    const HWND nobody = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1500) << 20 | 1);
    EXPECT_FALSE(IsWindow(nobody));
    EXPECT_FALSE(PostMessageW(nobody, WM_USER, 0, 0));
    // Read right after the failed post, before another call can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageW(nobody, WM_USER, 0, 0), 0);
    EXPECT_FALSE(ShowWindow(nobody, SW_SHOW));
    EXPECT_FALSE(SetForegroundWindow(nobody));
}

// ---------------------------------------------------------------------------------------
// The other process.

class CrossProcessChild : public testing_support::VirtualClockTest {};

// Skipped in an ordinary run, where the environment variables aren't set. In the "ask" role it
// ends like a normal test; in the other it leaves through _exit, so it flushes its output and
// turns failures into the exit status by hand.
TEST_F(CrossProcessChild, Run) {
    const char* role = std::getenv("ORLIVAN_USER_CHILD");
    const char* run = std::getenv("ORLIVAN_USER_RUN");
    if (role == nullptr || run == nullptr) GTEST_SKIP() << "run by CrossProcessTest only";
    platform::DevicePaths paths;
    paths.run = run;
    platform::SetDevicePaths(paths);
    // Takes on its identity before it creates a window, so that its handles carry 1002.
    platform::SetPhoneProcessId(kChild);
    RegisterClasses();
    // Lower case on purpose: the class was registered as "Dialog2", and class names are matched
    // without regard to case.
    HWND main = FindWindowW(u"dialog2", kTitle);
    ASSERT_NE(main, nullptr) << "the other process's window";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(main) >> 20, kParent);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(IsWindowVisible(main));
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    EXPECT_EQ(process, kParent);
    if (std::string(role) == "ask") {
        HWND asker = CreateWindowExW(0, u"Asker", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr);
        // Posted before the send below, and the parent expects to see the two in that order.
        EXPECT_TRUE(PostMessageW(main, kShowMain, 0, 0));
        EXPECT_EQ(SendMessageW(main, kAsk, 3, reinterpret_cast<LPARAM>(asker)), 305)
            << "answered, with what this process answered in between";
        // ShowWindow returns whether the window was visible before, so false is the right answer
        // for a window it has just shown.
        EXPECT_FALSE(ShowWindow(main, 13)) << "it was hidden";
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_TRUE(SetForegroundWindow(main));
        WCHAR text[32];
        EXPECT_EQ(GetWindowTextW(main, text, 32), 5);
        EXPECT_EQ(std::u16string(text), kTitle);
        EXPECT_TRUE(SetWindowTextW(main, u"新标题 "));
        // The new title must be findable at once, not just stored with the window.
        EXPECT_EQ(FindWindowW(nullptr, u"新标题 "), main);
        WCHAR className[16];
        EXPECT_EQ(GetClassNameW(main, className, 16), 7);
        EXPECT_EQ(GetWindowThreadProcessId(main, &process), 0u)
            << "the thread of another process's window is not known here";
        // This process's own window answers from here, beside the other's.
        EXPECT_TRUE(IsWindow(asker));
        EXPECT_FALSE(IsWindowVisible(asker));
        EXPECT_EQ(GetClassNameW(asker, className, 16), 5);
        EXPECT_EQ(GetWindowThreadProcessId(asker, &process), GetCurrentThreadId());
        EXPECT_EQ(process, kChild);
        DestroyWindow(asker);
    } else {
        // Never destroyed: this is the window the parent must not find afterwards.
        HWND left = CreateWindowExW(0, u"Asker", u"留下 ", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    nullptr, nullptr);
        EXPECT_NE(left, nullptr);
        // The process ends right after this, so the message must be out of its hands by the time
        // the call returns.
        EXPECT_TRUE(PostMessageW(main, kLastWord, 9, 0));
        // Gone at once, as a crash would: nothing is cleaned up.
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
}

}  // namespace
}  // namespace user_test
