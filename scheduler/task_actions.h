// What the scheduler starts for a due task, besides the chimes: the countdown that confirms
// a timed action, the alarm with its snooze, and the worker threads of the device actions.
#pragma once

#include "windows.h"

// The text of an alarm as the scheduler raises it; a snooze shows none.
#define ALARM_TEXT TEXT("个性闹钟！")

// Asks the user through the ten-second countdown, captioned with string uTextId, over the
// active dialog, with the main window hDlg up for its time. TRUE when the action is to go
// ahead. A countdown already on screen answers for this one: TRUE at once, with no second
// countdown.
BOOL ConfirmAction(HWND hDlg, UINT uTextId);

// The alarm of task slot nSlot over the active dialog, with the main window hDlg up for
// its time; the minutes of snooze chosen re-arm the main window's timer nSlot. Nothing
// when an alarm is on screen already: this one is dropped, not postponed.
void RingAlarm(HWND hDlg, int nSlot);

// Starts a worker thread that nobody waits for.
void StartWorkerThread(LPTHREAD_START_ROUTINE pfnThreadProc, DWORD dwArgument);
