// The umbrella header of the phone's API: what the program includes.
#pragma once

#include "wintypes.h"
#include "winbase.h"
#include "winstring.h"
#include "winres.h"
#include "wingdi.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "sysinfoapi.h"
#include "winreg.h"
#include "shellapi.h"
#include "winuser.h"
#include "commctrl.h"
#include "aygshell.h"
#include "vibrate.h"
