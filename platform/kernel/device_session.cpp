/*
 * Uses file locks in the run folder to tell whether any process of the device is alive, and hands
 * out process numbers from a counter file there. A member holds session.lock shared for as long as
 * fd_ is open, so Join can get it exclusively only when there is no other member. session.gate is
 * held across that trial, the clean-up and the change to a shared lock, so processes join one at a
 * time.
 */
#include "platform/kernel/device_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

namespace platform {

namespace {

constexpr DWORD kFirstProcessId = 1001;

void LockRetrying(int fd, int operation) {
    while (::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::unique_ptr<DeviceSession> DeviceSession::Join(const std::filesystem::path& runDir) {
    std::error_code ec;
    std::filesystem::create_directories(runDir, ec);
    const int gate = ::open((runDir / "session.gate").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (gate < 0) return nullptr;
    const int fd = ::open((runDir / "session.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ::close(gate);
        return nullptr;
    }
    LockRetrying(gate, LOCK_EX);
    const bool first = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (first) {
        // Nobody runs: whatever is here belongs to processes that are gone.
        for (const auto& entry : std::filesystem::directory_iterator(runDir, ec)) {
            const auto name = entry.path().filename();
            // The lock files must stay: after a removal, a later process would create and lock a
            // different file under the same name.
            if (name == "session.gate" || name == "session.lock") continue;
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
    // flock may drop the exclusive lock before granting the shared one; the gate keeps another
    // joiner from taking it in between and clearing the folder.
    LockRetrying(fd, LOCK_SH);
    ::flock(gate, LOCK_UN);
    ::close(gate);
    return std::unique_ptr<DeviceSession>(new DeviceSession(runDir, fd, first));
}

DeviceSession::~DeviceSession() {
    if (fd_ >= 0) ::close(fd_);
}

DWORD DeviceSession::AllocateProcessId() {
    const int fd = ::open((runDir_ / "next-process").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return kFirstProcessId;
    // Keeps two processes from reading the same number.
    LockRetrying(fd, LOCK_EX);
    char text[16] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    DWORD id = kFirstProcessId;
    if (n > 0) {
        DWORD stored = 0;
        auto [ptr, err] = std::from_chars(text, text + n, stored);
        // A stored "1005" is returned as 1005 and 1006 is written back; an empty, unreadable or
        // too small entry starts again at 1001.
        if (err == std::errc() && stored >= kFirstProcessId) id = stored;
    }
    const std::string next = std::to_string(id + 1);
    if (::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, next.data(), next.size(), 0);
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return id;
}

}  // namespace platform
