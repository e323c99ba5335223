#pragma once

#include "platform/shell/soft_key_bar_template.h"
#include "wintypes.h"

namespace platform {

// The soft keys of a message box, by its MB_ type: the first answer on the left key; the
// second on the right, or with three answers the other two in the right key's menu.
SoftKeyBarTemplate MessageBoxBar(UINT type);

// Gives every message box (MessageBoxW) the full screen between the bars and its soft
// keys; Back gives the answer that says no. Installed while the shell runs.
void InstallMessageBoxBars();
void RemoveMessageBoxBars();

}  // namespace platform
