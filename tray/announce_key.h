// The announce key as a system-wide hotkey of the running main window (g_pMainDlg): taken
// with MOD_KEYUP, so that its releases are reported too. A key the shell's hotkey window
// "Tray" holds is taken from it first and handed back to it under the shell's own id.
#pragma once

#include "windows.h"

// With bRegister 1 takes the key of the settings (when the hotkey option is on), with 0
// releases whatever the main window holds. Non-zero on success, and when there was nothing
// to do.
BOOL RegisterAnnounceKey(BOOL bRegister);
