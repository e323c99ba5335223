// The sound editor's file list: every value an event sound can play (sound/event_sounds.h).
#pragma once

#include "windows.h"

// Appends to hList (with uAddMsg, CB_ADDSTRING or LB_ADDSTRING) "无", "振动", then
// "ReSound\<name>" for each MP3 and each WAV file of the program's ReSound folder and
// "Windows\<name>" for each WAV file of the Windows folder, in the order the search returns
// them. A name whose entry would not fit a stored value (259 characters) is left out.
void AddSoundFiles(HWND hList, UINT uAddMsg);
