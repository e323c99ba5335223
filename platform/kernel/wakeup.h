#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// A thread's doorbell: `Post` rings it, `Await` sleeps until it has rung and clears it.
// Rings are not counted; a ring nobody waited for is still there for the next `Await`, so
// a post made before the owner sleeps is never lost.
class Wakeup {
public:
    void Post() {
        {
            std::lock_guard guard(lock_);
            rung_ = true;
        }
        cv_.notify_one();
    }
    void Await() {
        std::unique_lock lock(lock_);
        cv_.wait(lock, [this] { return rung_; });
        rung_ = false;
    }
    // False when `deadline` passed without a ring.
    bool AwaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(lock_);
        if (!cv_.wait_until(lock, deadline, [this] { return rung_; })) return false;
        rung_ = false;
        return true;
    }

private:
    std::mutex lock_;
    std::condition_variable cv_;
    bool rung_ = false;
};

}  // namespace platform
