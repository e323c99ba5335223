// The wave volume saved before an event sound and given back after it, when the sounds of
// several owners overlap (a chime under an alarm, a countdown over a chime). The wave volume
// is one for the phone; each owner keeps the volume it found in a DWORD of its own
// (m_dwVolume of the main window, m_dwOldVolume of the countdown and alarm dialogs).
//
// Owners that save one after the other form a stack. The one on top is the sound last
// started, whose level is in force. When it gives its volume back, the level of the sound
// beneath it comes back, as before. When an owner beneath ends first, it sets nothing (the
// sound on top still plays at its level) and hands the volume it had saved to the owner
// above it: so the volume the user set comes back when the last of the overlapping sounds
// ends, and never the level of a sound that has already ended. Sounds that do not overlap
// save and give back exactly as waveOutGetVolume and waveOutSetVolume would.
#pragma once

#include "windows.h"

// Saves the current wave volume into *pdwSaved, the owner's own value (waveOutGetVolume).
// An owner that saves again leaves its place on the stack first, as if it had ended.
void SaveVolume(DWORD* pdwSaved);
// Gives back *pdwSaved (waveOutSetVolume) if this owner's sound is the last one started;
// otherwise hands it to the owner above. The caller marks its value as not set itself.
void RestoreVolume(DWORD* pdwSaved);
// An owner going away without giving its volume back (a dialog that closed another way):
// it leaves the stack as if it had ended under another sound, setting nothing.
void ForgetSavedVolume(DWORD* pdwSaved);
