/*
 * Tests the platform's time in virtual mode, where Sleep and timed waits move the clock by their
 * length instead of taking real time, and the clock stands still while a thread works. Threads
 * that wait are woken in a fixed order, so runs with several threads can be compared as text.
 * Local time can be set apart from the tick count, and the tick count can start from a given
 * uptime. Both the clock and that uptime are shared by the process, so tests restart or reset
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/tick_count.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

using platform::Clock;

class ClockTest : public testing_support::VirtualClockTest {};

// The fixture's clock starts at 08:00:00.000, so 1500 ms later it shows second 1 and 500 ms.
// Sleep(0) must not move it.
TEST_F(ClockTest, SleepMovesVirtualTimeByExactlyItsLength) {
    const DWORD before = GetTickCount();
    Sleep(1500);
    EXPECT_EQ(GetTickCount() - before, 1500u);
    Sleep(0);
    EXPECT_EQ(GetTickCount() - before, 1500u);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour, 8);
    EXPECT_EQ(st.wSecond, 1);
    EXPECT_EQ(st.wMilliseconds, 500);
}

TEST_F(ClockTest, AnHourPassesWithoutWaiting) {
    const auto realStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 3600; ++i) Sleep(1000);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour, 9);
    EXPECT_EQ(st.wMinute, 0);
    // The limit is loose on purpose of slow machines: it only has to be far below the hour that
    // passes on the virtual clock.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(30));
}

struct Sleeper {
    DWORD delay;
    char name;
    std::string* log;
    std::mutex* logLock;
};

DWORD SleepThenLog(LPVOID parameter) {
    auto* s = static_cast<Sleeper*>(parameter);
    for (int i = 0; i < 3; ++i) {
        Sleep(s->delay);
        // Taken after the sleep, so no thread sleeps on the clock while it holds the log.
        std::lock_guard guard(*s->logLock);
        *s->log += s->name + std::to_string(GetTickCount()) + " ";
    }
    // The exit code is 200 or 300, which cannot be mistaken for STILL_ACTIVE (259) when
    // RunSleepers checks it.
    return s->delay;
}

// Three threads waking at interleaved and equal deadlines: the log must be the same
// every time, ordered by deadline and then by who waited first.
std::string RunSleepers() {
    // Restarting the clock sets the ticks back to 0, without which the numbers in the logs of two
    // runs would differ.
    Clock::Instance().Start(Clock::Mode::Virtual);
    std::string log;
    std::mutex logLock;
    Sleeper sleepers[] = {
        {300, 'a', &log, &logLock}, {200, 'b', &log, &logLock}, {300, 'c', &log, &logLock}};
    HANDLE threads[3];
    for (int i = 0; i < 3; ++i) {
        threads[i] = CreateThread(nullptr, 0, SleepThenLog, &sleepers[i], 0, nullptr);
    }
    // The threads write to log and sleepers, which live on this stack, so all must have ended
    // before the function returns.
    EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    for (HANDLE h : threads) {
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(h, &code));
        EXPECT_NE(code, STILL_ACTIVE);
        CloseHandle(h);
    }
    return log;
}

TEST_F(ClockTest, TwoRunsOfTheSameThreadsGiveTheSameOrder) {
    const std::string first = RunSleepers();
    // At 600 all three are due: a and c have waited since 300, b only since 400, so b comes last.
    // The same holds at 300 for a before c, by who waited first.
    EXPECT_EQ(first, "b200 a300 c300 b400 a600 c600 b600 a900 c900 ");
    for (int run = 0; run < 5; ++run) EXPECT_EQ(RunSleepers(), first);
}

DWORD SetAfter50(LPVOID event) {
    Sleep(50);
    SetEvent(static_cast<HANDLE>(event));
    return 0;
}

TEST_F(ClockTest, EventWaitEndsAtTheSignalOrTheTimeout) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 100u);

    HANDLE worker = CreateThread(nullptr, 0, SetAfter50, event, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    // The timeout took 100 ms and the worker signals 50 ms after its start, so the wait ends at
    // 150, well before its own limit of 1000.
    EXPECT_EQ(GetTickCount() - start, 150u);
    // Auto-reset: the wait took the signal.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
    CloseHandle(worker);
    CloseHandle(event);
}

DWORD BusyForAWhile(LPVOID seen) {
    // Real work (no platform wait): the phone's clock must stand still meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    *static_cast<DWORD*>(seen) = GetTickCount();
    return 0;
}

TEST_F(ClockTest, TimeStandsStillWhileAThreadRuns) {
    // A start value no tick count here will reach, so the check fails if the worker never wrote
    // its reading.
    DWORD seen = 0xFFFFFFFF;
    const DWORD start = GetTickCount();
    HANDLE worker = CreateThread(nullptr, 0, BusyForAWhile, &seen, 0, nullptr);
    // The worker runs during this sleep; its 20 ms of real time must not bring the 10 ms deadline
    // nearer, so it still reads the starting tick.
    Sleep(10);
    EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seen, start);
    CloseHandle(worker);
}

TEST_F(ClockTest, SettingTheClockMovesLocalTimeButNotTicks) {
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = 12;
    st.wDay = 31;
    st.wHour = 23;
    st.wMinute = 59;
    st.wSecond = 59;
    // Setting the local time must leave the ticks as they are, or running waits and timeouts would
    // shift with it.
    const DWORD ticks = GetTickCount();
    ASSERT_TRUE(SetLocalTime(&st));
    EXPECT_EQ(GetTickCount(), ticks);
    Sleep(1000);
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2027);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 5);  // a Friday
    EXPECT_EQ(st.wHour, 0);

    // The other fields come from GetLocalTime and are valid, so hour 24 alone causes the refusal.
    st.wHour = 24;
    EXPECT_FALSE(SetLocalTime(&st));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace

namespace {

// Tick counts go on from how long the phone had been up, and wrap in 32 bits.
TEST_F(ClockTest, TickCountsStartFromThePhonesUptime) {
    // The clock's own reading is added to the uptime, so the expected values hold wherever the
    // clock stands now.
    const auto now = static_cast<DWORD>(platform::Clock::Instance().Now());
    platform::SetTicksAtStart(90061000u);
    EXPECT_EQ(GetTickCount(), 90061000u + now);
    Sleep(250);
    EXPECT_EQ(GetTickCount(), 90061250u + now);
    // Chosen so that the count is 0xFFFFFFFF at this moment: one millisecond later it wraps to 0,
    // after two it is 1.
    platform::SetTicksAtStart(0xFFFFFFFFu - static_cast<DWORD>(platform::Clock::Instance().Now()));
    Sleep(2);
    EXPECT_EQ(GetTickCount(), 1u);
    // The uptime outlives the test, so it is set back for the tests that expect ticks to begin at
    // 0.
    platform::SetTicksAtStart(0);
}

}  // namespace
