// The phone's sound profiles as the task editor lists them: their display names in the
// order of their "Order" numbers 1 to 5, under HKEY_CURRENT_USER\ControlPanel\Profiles.
#pragma once

#include "settings/reg_helpers.h"
#include "windows.h"

#define PROFILE_ORDER_MAX 5

// Fills szNames with the "LocName" of the first sub-key whose "Order" is n, for n = 1 to
// 5, skipping an order no profile has (the later names move up). Returns how many. A
// profile without a readable "LocName" is listed with an empty name.
int ReadProfileNames(WCHAR szNames[PROFILE_ORDER_MAX][REG_STRING_CHARS]);
