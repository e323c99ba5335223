// Timers on the phone's clock, in virtual time.
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/user_test.h"

namespace user_test {
namespace {

using TimerTest = UserTest;

platform::PhoneMs Now() { return platform::Clock::Instance().Now(); }

// Runs messages until `count` WM_TIMER messages were dispatched; their times.
std::vector<platform::PhoneMs> TimerTimes(int count) {
    std::vector<platform::PhoneMs> times;
    MSG msg;
    // WM_QUIT makes GetMessageW return 0 and ends the loop early, so the result can be shorter
    // than count. Callers check the size or use at(0), which throws instead of reading past the
    // end.
    while (static_cast<int>(times.size()) < count && GetMessageW(&msg, nullptr, 0, 0)) {
        // The time is taken before the dispatch, so nothing a handler does can shift it. The
        // dispatch is still needed: it is what calls a timer's own procedure.
        if (msg.message == WM_TIMER) times.push_back(Now());
        DispatchMessageW(&msg);
    }
    return times;
}

TEST_F(TimerTest, FiresEveryPeriodOfPhoneTime) {
    HWND w = MakeWindow("w");
    const platform::PhoneMs start = Now();
    EXPECT_EQ(SetTimer(w, 1000, 1000, nullptr), 1000u);
    // Drops what creating the window logged, so that the log holds just the three ticks compared
    // below.
    Messages().Clear();
    const auto times = TimerTimes(3);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0] - start, 1000u);
    EXPECT_EQ(times[1] - start, 2000u);
    EXPECT_EQ(times[2] - start, 3000u);
    const ExpectedMessage kTicks[] = {{WM_TIMER, kWParam | kLParam, 1000, 0, "w"},
                                      {WM_TIMER, kWParam, 1000, 0, "w"},
                                      {WM_TIMER, kWParam, 1000, 0, "w"},
                                      {0}};
    EXPECT_TRUE(Messages().Matches(kTicks, "ticks"));
    EXPECT_TRUE(KillTimer(w, 1000));
    EXPECT_FALSE(KillTimer(w, 1000));
    DestroyWindow(w);
}

TEST_F(TimerTest, AtMostOneIsPendingAndTheNextPeriodStartsWhenItIsTaken) {
    HWND w = MakeWindow("w");
    SetTimer(w, 5, 100, nullptr);
    const platform::PhoneMs start = Now();
    Sleep(1000);  // the thread is busy for ten periods
    MSG msg;
    int timers = 0;
    while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
    // Ten periods of 100 ms have passed, but they collapse into a single WM_TIMER instead of
    // queueing ten.
    EXPECT_EQ(timers, 1);
    const auto times = TimerTimes(1);
    // The pending one was taken at 1000, so the next is due at 1000 + 100.
    EXPECT_EQ(times.at(0) - start, 1100u);
    DestroyWindow(w);
    EXPECT_EQ(platform::WindowManager::Instance().TimerCount(), 0u) << "gone with the window";
}

TEST_F(TimerTest, SettingAgainRestartsThePeriod) {
    HWND w = MakeWindow("w");
    const platform::PhoneMs start = Now();
    SetTimer(w, 1, 500, nullptr);
    Sleep(300);
    SetTimer(w, 1, 500, nullptr);
    // The second call at 300 starts a full period over: 300 + 500 = 800. Had the first one run on,
    // this would be 500.
    EXPECT_EQ(TimerTimes(1).at(0) - start, 800u);
    KillTimer(w, 1);
    DestroyWindow(w);
}

// A timer procedure gets no pointer of the caller's, so the count and the expected id are globals.
// The id is stored before any message is dispatched, so the procedure can compare against it.
int g_procCalls = 0;
UINT_PTR g_procId = 0;
void CALLBACK CountingProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(id, g_procId);
    ++g_procCalls;
}

TEST_F(TimerTest, ThreadTimerCallsItsProcedure) {
    const platform::PhoneMs start = Now();
    // Without a window the id passed in is not used for a new timer; the returned one is needed to
    // set it again or kill it.
    g_procId = SetTimer(nullptr, 0, 250, CountingProc);
    ASSERT_NE(g_procId, 0u);
    // Called for its dispatching, which runs the procedure; two periods of 250 ms give the 500
    // checked below.
    TimerTimes(2);
    EXPECT_EQ(g_procCalls, 2);
    EXPECT_EQ(Now() - start, 500u);
    EXPECT_EQ(SetTimer(nullptr, g_procId, 100, CountingProc), g_procId) << "the same timer again";
    EXPECT_TRUE(KillTimer(nullptr, g_procId));
}

HWND g_target = nullptr;
DWORD SetsATimer(LPVOID) {
    // Lets the main thread settle into its wait first. The timer is then set at 100 and fires at
    // 100 + 300 = 400.
    Sleep(100);
    SetTimer(g_target, 3, 300, nullptr);
    return 0;
}

TEST_F(TimerTest, ATimerSetByAnotherThreadWakesTheWaitingThreadOnTime) {
    g_target = MakeWindow("w");
    const platform::PhoneMs start = Now();
    HANDLE thread = CreateThread(nullptr, 0, SetsATimer, nullptr, 0, nullptr);
    const auto times = TimerTimes(1);
    EXPECT_EQ(times.at(0) - start, 400u);
    // The thread uses g_target, so it is joined before the window is destroyed.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    DestroyWindow(g_target);
}

// A waiting thread keeps the next due time it found until the timers change: each change
// another thread makes while it waits (an earlier timer, one killed and set again, one set
// again with a shorter period) must move its wake-up.
struct TimerChange {
    const char* what;
    // A plain function pointer takes only lambdas without captures, which is why they reach the
    // window through g_target.
    void (*change)();
    platform::PhoneMs fires;  // after the start
};
const TimerChange* g_change = nullptr;
DWORD ChangesTheTimers(LPVOID) {
    Sleep(100);
    g_change->change();
    return 0;
}

TEST_F(TimerTest, EveryChangeAnotherThreadMakesToTheTimersMovesTheWaitingThreadsWakeUp) {
    // Each due time includes the 100 ms the thread sleeps before its change: 100 + 300, 100 + 200
    // and 100 + 150. A wait that held on to the first due time would end at 1000 in all three
    // cases.
    const TimerChange changes[] = {
        {"an earlier timer set", [] { SetTimer(g_target, 4, 300, nullptr); }, 400},
        {"killed and set again",
         [] {
             KillTimer(g_target, 3);
             SetTimer(g_target, 3, 200, nullptr);
         },
         300},
        {"set again sooner", [] { SetTimer(g_target, 3, 150, nullptr); }, 250},
    };
    for (const TimerChange& c : changes) {
        g_target = MakeWindow("w");
        // Set before the thread starts, since the thread reads it after its sleep; the join below
        // keeps the next round from changing it too early.
        g_change = &c;
        const platform::PhoneMs start = Now();
        SetTimer(g_target, 3, 1000, nullptr);
        HANDLE thread = CreateThread(nullptr, 0, ChangesTheTimers, nullptr, 0, nullptr);
        const auto times = TimerTimes(1);
        EXPECT_EQ(times.at(0) - start, c.fires) << c.what;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        KillTimer(g_target, 3);
        KillTimer(g_target, 4);
        DestroyWindow(g_target);
    }
}

TEST_F(TimerTest, AWaitForOneWindowEndsAtItsOwnTimerAndAnUnfilteredWaitAtOnceForADueOne) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    // Clears the messages left from creating the windows, so that the filtered wait below can end
    // only with a timer.
    Pump();
    SetTimer(b, 1, 100, nullptr);
    SetTimer(a, 1, 300, nullptr);
    const platform::PhoneMs start = Now();
    MSG msg{};
    // The timer of b falls due at 100 but does not pass the filter on a, so the wait goes on to
    // 300. It stays due, and the unfiltered call then returns it without the clock moving.
    ASSERT_TRUE(GetMessageW(&msg, a, 0, 0));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(Now() - start, 300u) << "b's timer is not a's";
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_EQ(Now() - start, 300u) << "b's timer was due already";
    KillTimer(a, 1);
    KillTimer(b, 1);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(TimerTest, MessageWaitEndsForMessagesObjectsOrTime) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const platform::PhoneMs start = Now();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 200, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(Now() - start, 200u);
    HWND w = MakeWindow("w");
    Pump();
    PostMessageW(w, WM_USER, 0, 0);
    // A message is reported as the index after the last handle, here 0 + 1 with one handle. The
    // Pump before the post matters, as older messages could end the wait as well.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT),
              WAIT_OBJECT_0 + 1);
    // Takes the posted message away, so that only the event can end the next wait, with index 0.
    Pump();
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(event);
    DestroyWindow(w);
}

}  // namespace
}  // namespace user_test
