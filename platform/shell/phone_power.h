#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "wintypes.h"

namespace platform {

enum class PowerAction { Reboot, PowerOff };

// The phone's way down: ExitWindowsEx asks for a restart or a power-off, and the host,
// which owns the process, carries it out once it sees the request. The first request
// counts; later ones are answered as done and change nothing.
class PhonePower {
public:
    static PhonePower& Instance();

    // Logs the `power` event and wakes whoever waits for a request (the clock's waiters,
    // the event). Returns false when a request came before.
    bool Request(PowerAction action);
    // The request, if one came; safe to read under the clock's lock.
    std::optional<PowerAction> Requested() const;
    // A manual-reset event, set once a request has come (for a host thread to wait on).
    HANDLE RequestedEvent();

    // Forgets the request (for tests).
    void Reset();

private:
    PhonePower() = default;

    // The first request claims the way down, logs it, and only then makes it seen: whoever
    // acts on a request (the host closes the event log and ends or restarts the process)
    // finds its `power` line already written.
    std::atomic<bool> claimed_{false};
    std::atomic<int> requested_{0};  // 0 none, else 1 + the action
    std::mutex lock_;
    HANDLE event_ = nullptr;
};

}  // namespace platform
