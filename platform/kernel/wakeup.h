#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

// A thread's doorbell: `Post` rings it, `Await` sleeps until it has rung and clears it.
// Rings are not counted; a ring nobody waited for is still there for the next `Await`, so
// a post made before the owner sleeps is never lost. Only its owner awaits it.
//
// One word and the kernel's futex: a ring costs one system call when the owner sleeps and
// none when it does not, and a wait one, for every hand-over of the phone's threads.
class Wakeup {
public:
    void Post() {
        if (state_.exchange(kRung, std::memory_order_release) == kSleeping) WakeOwner();
    }
    void Await() { Sleep(nullptr); }
    // False when `deadline` passed without a ring.
    bool AwaitUntil(std::chrono::steady_clock::time_point deadline) { return Sleep(&deadline); }

private:
    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kRung = 1;
    static constexpr std::uint32_t kSleeping = 2;

    bool Sleep(const std::chrono::steady_clock::time_point* deadline);
    void WakeOwner();

    std::atomic<std::uint32_t> state_{kIdle};
};

}  // namespace platform
