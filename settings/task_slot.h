// One task slot: the values at one index of CContextMgr's parallel arrays.
#pragma once

#include "windows.h"

#define TASK_SLOT_COUNT 12

struct TaskSlot {
    DWORD dwMode = 0;          // TaskMode; other numbers are kept and ignored
    int nStartTime = 0;        // seconds of the day
    int nEndTime = 0;          // seconds of the day
    DWORD dwHalf = 0;          // half-hour chime when 1
    DWORD dwWeek[7] = {};      // one digit per weekday, [0] = Sunday
    DWORD dwProfiles[2] = {};  // [0] start profile, [1] end profile; 0 = no switch
};
