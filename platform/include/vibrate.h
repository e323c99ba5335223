// The phone's vibrator.
#pragma once

#include "wintypes.h"

#ifndef S_OK
#define S_OK 0
#endif
#ifndef E_FAIL
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#endif

// One step of a vibration pattern.
struct VIBRATENOTE {
    BYTE bAmplitude = 0;
    DWORD dwFrequency = 0;
    DWORD dwDuration = 0;
};

enum VIBRATEDEVICECAPS { VDC_AMPLITUDE, VDC_FREQUENCY, VDC_LAST };

// Starts vibrating: with cvn 0 and rgvn NULL the device's default pattern. fRepeat repeats
// the pattern; dwTimeout (ms, or INFINITE) ends the vibration by itself. The vibrator is on
// from the call until VibrateStop, the time-out or a pattern that does not repeat has run.
HRESULT Vibrate(DWORD cvn, const VIBRATENOTE* rgvn, BOOL fRepeat, DWORD dwTimeout);
HRESULT VibrateStop();
// The vibrator has one amplitude and one frequency.
int VibrateGetDeviceCaps(VIBRATEDEVICECAPS vdc);
