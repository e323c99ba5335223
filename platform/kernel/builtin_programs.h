#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform {

// The phone's own programs (the profile applet, ...) run inside the process that owns the
// screen, each on a platform thread of its own. A program file "#!orlivan NAME" names one.
using BuiltinProgram = std::function<DWORD(std::u16string arguments)>;

void RegisterBuiltinProgram(std::string name, BuiltinProgram program);
// Starts the program called `name` on a new thread; false when there is none.
bool StartBuiltinProgram(const std::string& name, std::u16string_view arguments);

}  // namespace platform
