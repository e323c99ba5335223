// The Bluetooth radio's mode.
#pragma once

#include "wintypes.h"

#define BTH_POWER_OFF 0u
#define BTH_CONNECTABLE 1u
#define BTH_DISCOVERABLE 2u

#ifndef ERROR_SERVICE_NOT_ACTIVE
#define ERROR_SERVICE_NOT_ACTIVE 1062L
#endif

// Both return ERROR_SUCCESS, ERROR_INVALID_PARAMETER, or ERROR_SERVICE_NOT_ACTIVE on a
// phone without Bluetooth.
int BthGetMode(DWORD* pdwMode);
int BthSetMode(DWORD dwMode);
