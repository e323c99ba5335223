// The volume modes of the five sound events: twelve rows, in the order the sound editor
// lists them, the stored index being the row number.
#pragma once

#include "windows.h"

#define VOLUME_MODE_COUNT 12

// Rows with a meaning of their own.
#define VM_VIBRATE 0  // "振动": the event vibrates instead of sounding
#define VM_SYSTEM 7   // "系统音量": the volume as it is

// Levels SetVolumeMode returns besides 0 to 5.
#define VOLUME_LEVEL_VIBRATE (-1)
#define VOLUME_LEVEL_UNCHANGED (-2)

// A level L of 0 to 5 is the wave volume L x 13107: 65535 / 5, in the low word.
#define VOLUME_LEVEL_MAX 5
#define VOLUME_STEP 13107

struct VOLUMEMODE {
    LPCWSTR pszLabel;
    // Rows 8 to 11: the sound category under HKEY_CURRENT_USER whose "InitVol" the current
    // profile sets; NULL for the other rows.
    LPCWSTR pszCategoryKey;
};

extern const VOLUMEMODE VolumeMode[VOLUME_MODE_COUNT];

// The level of row dwIndex, applied to the wave volume when it is 0 to 5: -1 for "振动",
// 0 to 5 for rows 1 to 6, the profile's "InitVol" (3 when absent) for rows 8 to 11, and -2
// for row 7 or any index past the list. A profile's level outside 0 to 5 is returned as it
// is and sets nothing.
int SetVolumeMode(DWORD dwIndex);
