#include "sound/saved_volume.h"

#include <algorithm>
#include <vector>

#include "mmsystem.h"

// The owners whose saved volume is still to come back, the first saved at the front. Used
// on the dialog thread only, as every sound of the program is.
static std::vector<DWORD*> s_vecOwners;

// Takes the owner off the stack, handing what it saved to the owner above it. TRUE when it
// was on top (or on no stack at all), so that its volume is the one to set.
static BOOL LeaveStack(DWORD* pdwSaved) {
    auto it = std::find(s_vecOwners.begin(), s_vecOwners.end(), pdwSaved);
    if (it == s_vecOwners.end()) return TRUE;
    BOOL bTop = it + 1 == s_vecOwners.end();
    if (!bTop) **(it + 1) = *pdwSaved;
    s_vecOwners.erase(it);
    return bTop;
}

void SaveVolume(DWORD* pdwSaved) {
    LeaveStack(pdwSaved);
    waveOutGetVolume(0, pdwSaved);
    s_vecOwners.push_back(pdwSaved);
}

void RestoreVolume(DWORD* pdwSaved) {
    if (LeaveStack(pdwSaved)) waveOutSetVolume(0, *pdwSaved);
}

void ForgetSavedVolume(DWORD* pdwSaved) { LeaveStack(pdwSaved); }
