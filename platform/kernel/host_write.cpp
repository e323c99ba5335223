/*
 * Offers the remaining data to write() until none is left or a call fails; empty data returns 0
 * without a call.
 */
#include "platform/kernel/host_write.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

int WriteWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return EIO;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return 0;
}

}  // namespace platform
