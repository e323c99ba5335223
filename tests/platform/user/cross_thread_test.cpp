// SendMessageW between threads: the sender waits and still answers what is sent to it.
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/user/user_test.h"

namespace user_test {
namespace {

using CrossThreadTest = UserTest;

// Four ways a SendMessageW between threads can go are run with real threads: a nested send back to
// the waiting sender, a receiver that ends without answering, a timed send that gives up, and a
// reply given early. A started thread creates the window g_worker, and handles and results pass
// between the threads through the globals below. The window procedures supply fixed numbers, so a
// result tells which code produced it. Each test joins its threads before it ends, because the
// next one reuses the same globals.
constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kAskBack = WM_USER + 2;
constexpr UINT kDone = WM_USER + 3;

HWND g_main = nullptr;
HWND g_worker = nullptr;
LRESULT g_answer = 0;
BOOL g_inSendOnMain = FALSE;
BOOL g_inSendOnWorker = FALSE;

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Messages().Add(hwnd, message, wParam, lParam);
    if (message == kAsk) {
        g_inSendOnMain = InSendMessage();
        // Back to the thread that waits for this very message.
        return SendMessageW(g_worker, kAskBack, 0, 0) + 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT WorkerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskBack) {
        g_inSendOnWorker = InSendMessage();
        // MainProc adds 1 to this, so AskingThread stores 43 in g_answer only if the nested send
        // really came back through both procedures.
        return 42;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A thread's windows go once it has fully ended, a moment after WaitForSingleObject sees
// it finish.
void WaitUntilGone(HWND hwnd) {
    // The bound turns a window that stays into a failed check instead of a hang. Nothing is
    // returned, so a caller that cares must ask IsWindow again.
    for (int i = 0; i < 1000000 && IsWindow(hwnd); ++i) std::this_thread::yield();
}

// Several tests register "Worker"; the result is ignored, so a class that already exists does not
// fail them.
void RegisterOnce(LPCWSTR name, WNDPROC proc) {
    WNDCLASSW cls;
    cls.lpfnWndProc = proc;
    cls.lpszClassName = name;
    RegisterClassW(&cls);
}

DWORD AskingThread(LPVOID) {
    // Must be set before the send below, since MainProc sends to g_worker while it handles kAsk.
    // This thread has no message loop: WorkerProc runs inside the waiting SendMessageW.
    g_worker = CreateWindowExW(0, u"Worker", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
    g_answer = SendMessageW(g_main, kAsk, 5, 6);
    DestroyWindow(g_worker);
    PostMessageW(g_main, kDone, 0, 0);
    return 0;
}

TEST_F(CrossThreadTest, SenderAnswersANestedSendWhileItWaits) {
    RegisterOnce(u"Main", MainProc);
    RegisterOnce(u"Worker", WorkerProc);
    g_main =
        CreateWindowExW(0, u"Main", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    Messages().Name(g_main, "main");
    // Drops what the creation of the window recorded, so that kSeen can list the whole record.
    Messages().Clear();
    HANDLE thread = CreateThread(nullptr, 0, AskingThread, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    MSG msg;
    // A send from another thread is delivered while this one retrieves messages, so the loop has
    // to run before the join; joining first would leave both threads waiting. kDone is dispatched
    // before the break so that MainProc records it.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        if (msg.message == kDone) break;
    }
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(g_answer, 43);
    EXPECT_TRUE(g_inSendOnMain) << "the main thread handled a message from another thread";
    EXPECT_TRUE(g_inSendOnWorker);
    EXPECT_FALSE(InSendMessage());
    const ExpectedMessage kSeen[] = {
        {kAsk, kWParam | kLParam, 5, 6, "main"}, {kDone, 0, 0, 0, "main"}, {0}};
    EXPECT_TRUE(Messages().Matches(kSeen, "main window"));
    DestroyWindow(g_main);
}

// A thread that made a window and then waits without looking at its messages.
HANDLE g_release = nullptr;
DWORD SilentThread(LPVOID) {
    g_worker = CreateWindowExW(0, u"Worker", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
    // No messages are retrieved here, so a send to g_worker stays pending. The event must exist
    // before this thread starts.
    WaitForSingleObject(g_release, INFINITE);
    return 0;  // ends without destroying its window
}

DWORD ReleaseLater(LPVOID) {
    Sleep(1000);
    SetEvent(g_release);
    return 0;
}

TEST_F(CrossThreadTest, SendToAThreadThatEndsWithoutAnsweringReturnsZero) {
    RegisterOnce(u"Worker", WorkerProc);
    g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE silent = CreateThread(nullptr, 0, SilentThread, nullptr, 0, nullptr);
    // Let it make its window.
    Sleep(10);
    ASSERT_TRUE(IsWindow(g_worker));
    HANDLE releaser = CreateThread(nullptr, 0, ReleaseLater, nullptr, 0, nullptr);
    const platform::PhoneMs before = platform::Clock::Instance().Now();
    // WorkerProc would have answered 42, so 0 shows that it did not run.
    EXPECT_EQ(SendMessageW(g_worker, kAskBack, 0, 0), 0);
    // The releaser sleeps 1000 ms but starts just before the first clock reading, hence the margin
    // of 10.
    EXPECT_GE(platform::Clock::Instance().Now() - before, 990u) << "it waited for the thread";
    WaitForSingleObject(silent, INFINITE);
    WaitForSingleObject(releaser, INFINITE);
    WaitUntilGone(g_worker);
    EXPECT_FALSE(IsWindow(g_worker)) << "the thread's windows end with it";
    CloseHandle(silent);
    CloseHandle(releaser);
    CloseHandle(g_release);
}

TEST_F(CrossThreadTest, SendMessageTimeoutGivesUpOnTime) {
    RegisterOnce(u"Worker", WorkerProc);
    g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE silent = CreateThread(nullptr, 0, SilentThread, nullptr, 0, nullptr);
    Sleep(10);
    const platform::PhoneMs before = platform::Clock::Instance().Now();
    // A value the call would not produce by itself: still finding 99 afterwards shows that a
    // timeout leaves the result alone.
    DWORD_PTR result = 99;
    EXPECT_EQ(SendMessageTimeoutW(g_worker, kAskBack, 0, 0, SMTO_NORMAL, 300, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(platform::Clock::Instance().Now() - before, 300u);
    EXPECT_EQ(result, 99u);
    // Only now may the silent thread end; earlier, its end could finish the send before the 300 ms
    // are over.
    SetEvent(g_release);
    WaitForSingleObject(silent, INFINITE);
    WaitUntilGone(g_worker);
    CloseHandle(silent);
    CloseHandle(g_release);
}

DWORD EarlyReplier(LPVOID) {
    g_worker = CreateWindowExW(0, u"Replier", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
    DestroyWindow(g_worker);
    return 0;
}

LRESULT ReplierProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAsk) {
        // The sender gets 7 here; the 8 returned below comes too late to reach it.
        ReplyMessage(7);
        // The sender goes on while this one is still busy.
        Sleep(500);
        // Ends the loop in EarlyReplier; without it the test's join would wait forever.
        PostQuitMessage(0);
        return 8;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(CrossThreadTest, ReplyMessageLetsTheSenderGoOnAtOnce) {
    RegisterOnce(u"Replier", ReplierProc);
    // An earlier test may have left an old handle here, which would end the wait below before the
    // new window exists.
    g_worker = nullptr;
    HANDLE thread = CreateThread(nullptr, 0, EarlyReplier, nullptr, 0, nullptr);
    while (g_worker == nullptr) Sleep(1);
    const platform::PhoneMs before = platform::Clock::Instance().Now();
    EXPECT_EQ(SendMessageW(g_worker, kAsk, 0, 0), 7);
    EXPECT_LT(platform::Clock::Instance().Now() - before, 500u);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace
}  // namespace user_test
