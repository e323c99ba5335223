/*
 * Turns calendar fields into plain second counts and back, so that stepping back over midnight, a
 * month's end or a leap day needs no special case.
 */
#include "scheduler/tick_time.h"

#include <chrono>

int GetTickSecond(const SYSTEMTIME* pst) {
    int t = pst->wHour * 3600 + pst->wMinute * 60 + pst->wSecond;
    if (t == 0) return 1;
    if (t == 1) return 0;
    return t;
}

BOOL IsInTimeWindow(int t, int s, int e) {
    // For 23:00 to 07:00 (82800 and 25200), 01:00 is 3600 and passes by the second test.
    if (s > e) return t >= s || t <= e;
    if (s < e) return s <= t && t <= e;
    return TRUE;
}

LONGLONG GetLocalSeconds(const SYSTEMTIME* pst) {
    using namespace std::chrono;
    const year_month_day date{year(pst->wYear), month(pst->wMonth), day(pst->wDay)};
    // Days since 1970-01-01, with no time zone applied.
    const LONGLONG llDays = sys_days(date).time_since_epoch().count();
    return llDays * 86400 + pst->wHour * 3600 + pst->wMinute * 60 + pst->wSecond;
}

void GetEarlierTime(const SYSTEMTIME* pst, int nSeconds, SYSTEMTIME* pstEarlier) {
    using namespace std::chrono;
    const LONGLONG llSeconds = GetLocalSeconds(pst) - nSeconds;
    LONGLONG llDays = llSeconds / 86400;
    LONGLONG llOfDay = llSeconds % 86400;
    // Division truncates toward zero: a count of -1 gives day 0 and remainder -1, turned here into
    // day -1 and second 86399.
    if (llOfDay < 0) {
        llOfDay += 86400;
        llDays -= 1;
    }
    const sys_days when{days(llDays)};
    const year_month_day date{when};
    *pstEarlier = *pst;
    pstEarlier->wYear = (WORD)(int)date.year();
    pstEarlier->wMonth = (WORD)(unsigned)date.month();
    pstEarlier->wDay = (WORD)(unsigned)date.day();
    // Both encodings count from Sunday as 0.
    pstEarlier->wDayOfWeek = (WORD)weekday(when).c_encoding();
    pstEarlier->wHour = (WORD)(llOfDay / 3600);
    pstEarlier->wMinute = (WORD)(llOfDay % 3600 / 60);
    pstEarlier->wSecond = (WORD)(llOfDay % 60);
    pstEarlier->wMilliseconds = 0;
}
