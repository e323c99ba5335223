// The spoken time: a time text turned into the series of recordings that says it.
#pragma once

#include <windows.h>

// Receives each file of the series in the order it plays, also an empty name for a position
// that says nothing; the play queue keeps only the files that exist.
typedef void (*ADDPLAYFILEPROC)(LPVOID pQueue, LPCWSTR pszPath);

// pszTime is "HH" (an hour) or "HH:MM", two-digit fields on the 24-hour clock. With bIntro
// the intro comes first. Then, by character position: the hour's tens and units, the word
// after the hour, and for HH:MM the minutes' tens and units and the word after them. All
// from the "Sound" folder of the program folder. Plays nothing itself.
void SpeakTime(LPCWSTR pszTime, BOOL bIntro, ADDPLAYFILEPROC pfnAddPlayFile, LPVOID pQueue);
