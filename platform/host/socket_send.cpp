/*
 * Loops because one send may take only part of the text; a call that a signal interrupts is made
 * again.
 */
#include "platform/host/socket_send.h"

#include <sys/socket.h>

#include <cerrno>

namespace platform {

bool SendWhole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace platform
