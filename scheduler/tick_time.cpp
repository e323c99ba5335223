/*
 * Places a clock reading on the day's seconds and tests windows against it.
 */
#include "scheduler/tick_time.h"

int GetTickSecond(const SYSTEMTIME* pst) {
    int t = pst->wHour * 3600 + pst->wMinute * 60 + pst->wSecond;
    if (t == 0) return 1;
    if (t == 1) return 0;
    return t;
}

BOOL IsInTimeWindow(int t, int s, int e) {
    // From 79200 to 21600, second 82800 passes the first test and 18000 the second.
    if (s > e) return t >= s || t <= e;
    if (s < e) return s <= t && t <= e;
    return TRUE;
}
