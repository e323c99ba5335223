#pragma once

#include <string_view>

#include "platform/shell/menu_model.h"
#include "wintypes.h"

namespace platform {

// The Start menu of the home screen ("开始"): one row for each shortcut of its folder, in the
// order of their names, each named as its file without ".lnk"; choosing a row starts what
// the shortcut names. The folder is read each time the menu opens.
inline constexpr std::u16string_view kStartMenuFolder = u"\\Windows\\Start Menu";
inline constexpr UINT kStartMenuFirstCommand = 0x5100;
inline constexpr UINT kStartMenuMaxRows = 64;

// The rows as they are now; a single grayed "(空)" when the folder holds no shortcut.
MenuEntries StartMenuEntries();
// Starts the shortcut of a row's command, as the rows were when last read; false for a
// command that is no row or a shortcut that starts nothing.
bool RunStartMenuCommand(UINT command);

}  // namespace platform
