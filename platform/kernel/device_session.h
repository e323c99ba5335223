#pragma once

#include <filesystem>
#include <memory>

#include "wintypes.h"

namespace platform {

// This process's membership of the device's running processes. Every process of a device
// holds it for its whole life; the first one to join a device with no process running
// clears what a previous run left in run/.
class DeviceSession {
public:
    // Null when run/ cannot be used.
    static std::unique_ptr<DeviceSession> Join(const std::filesystem::path& runDir);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // The next process number of the device: 1001, 1002, ... from a fresh run/.
    DWORD AllocateProcessId();
    bool first() const { return first_; }

private:
    DeviceSession(std::filesystem::path runDir, int fd, bool first)
        : runDir_(std::move(runDir)), fd_(fd), first_(first) {}
    std::filesystem::path runDir_;
    int fd_ = -1;
    bool first_ = false;
};

}  // namespace platform
