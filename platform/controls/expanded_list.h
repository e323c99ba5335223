#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

// The full-screen list a spinner or a drop-down list opens on the action key: a modal
// dialog of class "Dialog" titled `title`, the entries as rows with `selected` chosen,
// and "完成" on the left soft key. Up and down move through the rows; the action key or
// "完成" takes the row, Back leaves it. The row taken, or -1 when the user left.
int ChooseFromExpandedList(HWND owner, const std::u16string& title,
                           const std::vector<std::u16string>& entries, int selected);

}  // namespace platform
