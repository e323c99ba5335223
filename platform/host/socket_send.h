#pragma once

#include <string_view>

namespace platform {

// Sends all of `text` on the connected socket `fd` (a peer that went away raises no
// signal); false when it could not.
bool SendWhole(int fd, std::string_view text);

}  // namespace platform
