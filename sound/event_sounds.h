// The five sound events: the hourly and half-hour chimes, the announcement of the time, the
// alarm and the countdown. Each reads its volume mode and its sound file from the settings
// key at the moment it happens and turns them into vibration, a queued series, or nothing.
// What they share is here; each event is an operation of the window that owns its player:
// CMainDlg's PlayReport, PlayHalf and AnnounceTime, CMsgDlg::PlayAlarm, CCountDlg::PlayCount.
#pragma once

#include "windows.h"

// What GetSoundFile made of a stored sound-file value.
#define SOUND_FILE_VIBRATE (-1)  // "振动"
#define SOUND_FILE_NONE 0        // "无"
#define SOUND_FILE_PATH 1        // a path to play

// The two words a sound-file value may hold besides a file.
#define SOUND_VALUE_VIBRATE TEXT("振动")
#define SOUND_VALUE_NONE TEXT("无")

// Rewrites pszValue (260 characters), a stored sound-file value, in place to the full path
// of its file and returns SOUND_FILE_PATH; "振动" gives SOUND_FILE_VIBRATE and "无"
// SOUND_FILE_NONE. An empty value takes pszDefault (which may be NULL). The file is the
// value's last element, after its last backslash, in the folder its first character
// chooses: 'R' the program's "ReSound", 'W' "Windows", anything else the root folder. A
// value that names no file (no backslash, nothing or only dots after the last one) or
// whose path would not fit 259 characters counts as "无".
int GetSoundFile(LPWSTR pszValue, LPCWSTR pszDefault);

// The events, in the order of the sound list's rows.
#define ES_ALARM 0
#define ES_REPORT 1   // the hourly chime
#define ES_HALF 2     // the half-hour chime
#define ES_ORLIVAN 3  // the announcement of the time
#define ES_COUNT 4    // the countdown
#define EVENT_SOUND_COUNT 5

// PrepareEventSound's result when the event's volume mode is "振动": no sound file was read.
#define SOUND_MODE_VIBRATE (-2)

// How every event starts, at the moment it happens: reads event nEvent's volume mode from
// the settings key, saves the wave volume into *pdwSavedVolume (not when it is NULL) and
// applies the mode. A mode that vibrates gives SOUND_MODE_VIBRATE; otherwise the event's
// sound-file value is read into pszFile (260 characters) and GetSoundFile's result returned.
int PrepareEventSound(int nEvent, DWORD* pdwSavedVolume, LPWSTR pszFile);

// The timed vibration: the owner window's one-shot timer nTimer ends it after uMs.
void VibrateFor(HWND hwnd, UINT_PTR nTimer, UINT uMs);
