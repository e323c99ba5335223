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

}  // namespace
