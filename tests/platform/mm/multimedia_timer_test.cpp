/*
 * Drives the multimedia timer calls under a virtual clock and compares the exact tick counts at
 * which callbacks ran. A test hands the address of its Ticks to timeSetEvent; RecordTick appends
 * the current time to it and may then sleep to imitate slow work. Ticks lives on the test's stack,
 * so a periodic event has to be killed, and its last callback finished, before the test returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mmsystem.h"
#include "platform/mm/multimedia_timer.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

class MultimediaTimerTest : public testing_support::VirtualClockTest {};

struct Ticks {
    std::vector<DWORD> at;
    DWORD lateBy = 0;  // how long each callback takes, in phone time
};

void CALLBACK RecordTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* ticks = reinterpret_cast<Ticks*>(user);
    ticks->at.push_back(GetTickCount());
    if (ticks->lateBy != 0) Sleep(ticks->lateBy);
}

TEST_F(MultimediaTimerTest, APeriodicEventKeepsItsRhythm) {
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_LE(caps.wPeriodMin, 1u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);

    Ticks ticks;
    const UINT id =
        timeSetEvent(1000, 1, RecordTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    Sleep(3500);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
    // Ticks at 4000 and 5000 would show up in this stretch if the kill had not taken effect.
    Sleep(2000);
    EXPECT_EQ(ticks.at, (std::vector<DWORD>{1000, 2000, 3000}));
    EXPECT_EQ(platform::MultimediaTimer::Instance().Running(), 0u);
}

TEST_F(MultimediaTimerTest, ALateCallbackDropsThePeriodsItMissed) {
    Ticks ticks;
    ticks.lateBy = 2500;
    const UINT id =
        timeSetEvent(1000, 1, RecordTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC);
    // The callback at 1000 sleeps until 3500, so the periods at 2000 and 3000 are dropped and the
    // next tick falls on 4000.
    Sleep(7100);
    timeKillEvent(id);
    Sleep(3000);  // lets the last callback finish
    EXPECT_EQ(ticks.at, (std::vector<DWORD>{1000, 4000, 7000}));
}

TEST_F(MultimediaTimerTest, AOneShotFiresOnceAndBadRequestsFail) {
    Ticks ticks;
    EXPECT_NE(timeSetEvent(250, 1, RecordTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_ONESHOT),
              0u);
    Sleep(1000);
    EXPECT_EQ(ticks.at, (std::vector<DWORD>{250}));
    EXPECT_EQ(timeSetEvent(0, 1, RecordTick, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof(TIMECAPS)), TIMERR_STRUCT);
}

}  // namespace
