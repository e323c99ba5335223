#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A name held by the processes of one device: a lock file in the device's run folder.
// It exists while any process holds it and is freed when the last holder lets go or dies.
class NamedLock {
public:
    // Takes a hold on `name` under `runDir`. `existed` tells whether another process
    // already held it. Null when the lock file cannot be made.
    static std::unique_ptr<NamedLock> Acquire(const std::filesystem::path& runDir,
                                              const std::u16string& name, bool& existed);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    explicit NamedLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace platform
