#include "platform/kernel/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace platform {

namespace {

// File names for any name: the hex of its UTF-16 code units.
std::string FileNameFor(const std::u16string& name) {
    std::string out;
    char hex[5];
    for (char16_t c : name) {
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(c));
        out += hex;
    }
    return out;
}

int OpenLockFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

void LockRetrying(int fd, int operation) {
    while (::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::unique_ptr<NamedLock> NamedLock::Acquire(const std::filesystem::path& runDir,
                                              const std::u16string& name, bool& existed) {
    existed = false;
    std::error_code ec;
    const std::filesystem::path folder = runDir / "names";
    std::filesystem::create_directories(folder, ec);
    const std::string base = FileNameFor(name);
    // Holders keep a shared lock on the name's file. Whoever finds no holder takes it
    // exclusively first; the gate keeps two newcomers from both finding none.
    const int gate = OpenLockFile(folder / (base + ".gate"));
    if (gate < 0) return nullptr;
    const int fd = OpenLockFile(folder / (base + ".lock"));
    if (fd < 0) {
        ::close(gate);
        return nullptr;
    }
    LockRetrying(gate, LOCK_EX);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) existed = true;
    LockRetrying(fd, LOCK_SH);
    ::flock(gate, LOCK_UN);
    ::close(gate);
    return std::unique_ptr<NamedLock>(new NamedLock(fd));
}

NamedLock::~NamedLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
