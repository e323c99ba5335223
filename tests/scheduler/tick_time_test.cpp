// The scheduler's second of the day, with midnight's swap, and the chime's time window.
#include <gtest/gtest.h>

#include "scheduler/tick_time.h"

namespace {

constexpr int H = 3600;

SYSTEMTIME At(WORD hour, WORD minute, WORD second) {
    SYSTEMTIME st;
    st.wYear = 2007;
    st.wMonth = 5;
    st.wDay = 10;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    return st;
}

TEST(TickSecondTest, MidnightAndTheSecondAfterItSwap) {
    struct Case {
        SYSTEMTIME st;
        int t;
    };
    const Case cases[] = {
        {At(0, 0, 0), 1},  {At(0, 0, 1), 0},       {At(0, 0, 2), 2},
        {At(0, 1, 0), 60}, {At(14, 0, 0), 14 * H}, {At(23, 59, 59), 24 * H - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTickSecond(&c.st), c.t)
            << c.st.wHour << ":" << c.st.wMinute << ":" << c.st.wSecond;
    }
}

TEST(TimeWindowTest, BothEndsIncludedAcrossMidnightAndTheWholeDay) {
    struct Case {
        int s, e, t;
        bool in;
    };
    const Case cases[] = {
        // 06:00-22:00
        {6 * H, 22 * H, 6 * H, true},
        {6 * H, 22 * H, 22 * H, true},
        {6 * H, 22 * H, 5 * H, false},
        {6 * H, 22 * H, 23 * H, false},
        // 22:00-06:00 crosses midnight; the midnight chime's second counts as 0.
        {22 * H, 6 * H, 22 * H, true},
        {22 * H, 6 * H, 0, true},
        {22 * H, 6 * H, 6 * H, true},
        {22 * H, 6 * H, 12 * H, false},
        // 06:00-06:00 is the whole day.
        {6 * H, 6 * H, 12 * H, true},
        {6 * H, 6 * H, 0, true},
        // A start of 90000 (a stored "25:0:0") lies after every second: the window is
        // taken as crossing midnight and holds the day up to its end.
        {90000, 6 * H, 5 * H, true},
        {90000, 6 * H, 7 * H, false},
        {6 * H, 90000, 23 * H, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInTimeWindow(c.t, c.s, c.e) != FALSE, c.in)
            << "t " << c.t << " in " << c.s << "-" << c.e;
    }
}

// The seconds caught up after a busy moment are read back as local times of their own,
// across midnight, month and year ends, with their weekday.
TEST(TickTime, EarlierTimesCrossDaysWithTheirWeekday) {
    const struct Case {
        SYSTEMTIME now;
        int back;
        SYSTEMTIME want;
    } cases[] = {
        {{2007, 5, 4, 10, 14, 0, 2, 0}, 1, {2007, 5, 4, 10, 14, 0, 1, 0}},
        {{2007, 5, 6, 12, 0, 0, 1, 0}, 2, {2007, 5, 5, 11, 23, 59, 59, 0}},  // Friday night
        {{2008, 1, 2, 1, 0, 0, 0, 0}, 1, {2007, 12, 1, 31, 23, 59, 59, 0}},
        {{2008, 3, 6, 1, 0, 0, 30, 0}, 60, {2008, 2, 5, 29, 23, 59, 30, 0}},  // a leap day
    };
    for (const Case& c : cases) {
        SYSTEMTIME got;
        GetEarlierTime(&c.now, c.back, &got);
        EXPECT_EQ(got.wYear, c.want.wYear);
        EXPECT_EQ(got.wMonth, c.want.wMonth);
        EXPECT_EQ(got.wDay, c.want.wDay);
        EXPECT_EQ(got.wDayOfWeek, c.want.wDayOfWeek);
        EXPECT_EQ(GetTickSecond(&got), GetTickSecond(&c.want));
        EXPECT_EQ(GetLocalSeconds(&c.now) - GetLocalSeconds(&got), c.back);
    }
}

}  // namespace
