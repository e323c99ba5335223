// The sound-profile switch: the system's profile applet worked as a user would, since the
// platform offers no interface for it.
#pragma once

#include "windows.h"

// The profile applet (as written, relative to the root folder), the class of its window,
// and its window's title on a Chinese and on an English system.
#define PROFILE_APPLET TEXT("Windows\\Profiles.exe")
#define PROFILE_APPLET_CLASS TEXT("Dialog")
#define PROFILE_APPLET_TITLE_ZH TEXT("情景模式")
#define PROFILE_APPLET_TITLE_EN TEXT("Profiles")

// The search for the applet's window: PROFILE_SEARCH_TRIES looks, PROFILE_SEARCH_PAUSE ms
// apart (about ten seconds), after which the thread gives up.
#define PROFILE_SEARCH_PAUSE 50
#define PROFILE_SEARCH_TRIES 200

// Thread procedure, started by the scheduler with the profile number (1-5, the position in
// the applet's list) as its argument: starts the applet, waits for its window, brings it
// to the front and presses the digit key of that profile. Another number raises the applet
// and presses nothing. Nothing happens without the applet. Always returns 0.
DWORD WINAPI ProfileSwitchThread(LPVOID lpParameter);
