#pragma once

#include <condition_variable>
#include <mutex>

#include "wintypes.h"

namespace platform {

// Counts the platform threads still running, so that a test or the host can wait for
// every worker to end before the process does.
class ThreadRegistry {
public:
    static ThreadRegistry& Instance();

    void Started();
    void Ended();
    int Running() const;
    // Blocks the host (not the phone's clock) until no created thread runs.
    void WaitForAll();

private:
    ThreadRegistry() = default;
    mutable std::mutex lock_;
    std::condition_variable allEnded_;
    int running_ = 0;
};

// The process id GetCurrentProcessId reports: the phone's own numbering, so runs repeat.
void SetPhoneProcessId(DWORD id);

}  // namespace platform
