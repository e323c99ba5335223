// The scheduler's reading of the clock: the second of the day every task is compared with,
// and the hourly chime's time window.
#pragma once

#include "windows.h"

// hour x 3600 + minute x 60 + second, except that 0 and 1 swap: 00:00:00 counts as 1 and
// 00:00:01 as 0. So the midnight chime sounds at 00:00:01, and a task stored for 00:00:00
// fires then too.
int GetTickSecond(const SYSTEMTIME* pst);

// Whether second t lies in the window from s to e, both ends included. s > e crosses
// midnight; s = e is the whole day.
BOOL IsInTimeWindow(int t, int s, int e);

// The local time as one count of seconds, for the distance between two readings.
LONGLONG GetLocalSeconds(const SYSTEMTIME* pst);
// The local time nSeconds before *pst, its weekday included, into *pstEarlier.
void GetEarlierTime(const SYSTEMTIME* pst, int nSeconds, SYSTEMTIME* pstEarlier);
