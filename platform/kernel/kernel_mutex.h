#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/wakeup.h"

namespace platform {

// The lock over all kernel state. Threads woken while it is held are rung only once it
// is released: a woken thread then finds the lock free instead of running just to block
// on it again, which halves the thread switches of every hand-over.
class KernelMutex {
public:
    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() {
        if (pending_.empty()) {
            mutex_.unlock();
            return;
        }
        std::vector<std::shared_ptr<Wakeup>> ringing;
        ringing.swap(pending_);
        mutex_.unlock();
        for (const auto& wakeup : ringing) wakeup->Post();
    }

    // Rings `wakeup` when the lock is next released. Lock held.
    void WakeOnUnlock(std::shared_ptr<Wakeup> wakeup) { pending_.push_back(std::move(wakeup)); }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<Wakeup>> pending_;
};

using KernelLock = std::unique_lock<KernelMutex>;

}  // namespace platform
