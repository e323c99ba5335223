// Times of day as the settings store them: "2007-5-10 H:M:S", a placeholder date and the time
// in plain decimal.
#pragma once

#include "windows.h"

// Room for the longest time string: the date and three signed 32-bit numbers.
#define TIME_STRING_CHARS 48

// Reads "%d-%d-%d %d:%d:%d" and gives hours x 3600 + minutes x 60 + seconds. The date is
// read and thrown away. A field that does not parse counts as 0, and so do those after it;
// numbers are not range-checked ("2007-5-10 25:0:0" is 90000). A number beyond the 32-bit
// range counts as the nearest 32-bit one, and so does a sum beyond it: such a time never
// matches a time of day.
int ParseTimeString(LPCWSTR pszTime);
// Writes the seconds as "2007-5-10 H:M:S" (06:05:00 is "2007-5-10 6:5:0") into a buffer of
// TIME_STRING_CHARS characters, with truncating division, so that ParseTimeString gives
// back any value.
void FormatTimeString(int nSeconds, LPWSTR pszTime);
