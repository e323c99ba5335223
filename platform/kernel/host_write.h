#pragma once

#include <string_view>

namespace platform {

// Writes all of `data` to the host file `fd`, going on after a signal and after a short
// write. 0 when all of it is written, else the errno of the write that failed (EIO for a
// write that took nothing).
int WriteWhole(int fd, std::string_view data);

}  // namespace platform
