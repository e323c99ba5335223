#pragma once

#include "wintypes.h"

namespace platform {

// The profile applet "\Windows\Profiles.exe": a dialog (class "Dialog", titled "情景模式" on
// a Chinese phone and "Profiles" on any other) that lists the sound profiles by their
// order. The digit key n applies the profile of order n and leaves the applet open; the
// action key or the left soft key applies the selected one and closes it; the right soft
// key and Back close it. It runs once: started again, it comes to the front.

// Registers the applet as the program its file names (kProfileAppletMarkerName); safe to
// call again.
void RegisterProfileApplet();

// The applet's title on this phone.
const char16_t* ProfileAppletTitle();

}  // namespace platform
