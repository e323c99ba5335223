// The phone's identity: the handset's serial number (IMEI) and the SIM's subscriber identity
// (IMSI), read from the cellular line's general information through the line API.
#pragma once

#include "windows.h"

// The name of the phone's own line among the line devices, compared exactly.
#define CELLULAR_LINE_NAME TEXT("Cellular Line")

// The index of the line device whose line name equals pszName exactly, or -1. Every device
// is looked at, so the highest index of several that bear the name wins.
int FindLineDevice(HLINEAPP hLineApp, DWORD dwNumDevs, DWORD dwLowVersion, DWORD dwHighVersion,
                   LPCWSTR pszName);

// Fills pszImei with the serial number (cut at the first CR or LF, every '-' before it made
// '0') and pszImsi with the subscriber number, each at most MAX_PATH - 1 characters into a
// buffer of MAX_PATH that the caller has cleared. What cannot be read leaves its buffer as
// it was. Returns 1 when the general information was read, else 0. The line application it
// opens is shut down before it returns.
int GetPhoneIdentity(LPWSTR pszImei, LPWSTR pszImsi);
