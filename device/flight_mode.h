// The flight-mode switch: the phone radio put into its minimum equipment state at the start
// of a flight window and back to full (with network registration) at its end, on a worker
// thread, through the line API's cellular extensions. Bluetooth is left as the user had it.
#pragma once

#include "windows.h"

// Thread procedure, started by the scheduler with 0 (radio off) or 1 (radio on) as its
// argument. One pass with a line application of its own; changes nothing when the radio is
// in the wanted state already. Every failure is silent. Always returns 0.
DWORD WINAPI FlightModeThread(LPVOID lpParameter);

// The line-event callback that the line application needs; the thread waits for no event,
// so it does nothing.
void LineCallback(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                  DWORD_PTR dwParam2, DWORD_PTR dwParam3);
