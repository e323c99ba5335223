#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

struct Fiber;

// A thread's doorbell: `Post` rings it, `Await` sleeps until it has rung and clears it.
// Rings are not counted; a ring nobody waited for is still there for the next `Await`, so
// a post made before the owner sleeps is never lost. Only its owner awaits it.
//
// One word and the kernel's futex: a ring costs one system call when the owner sleeps and
// none when it does not, and a wait one. An owner that is a fiber of the virtual CPU
// (`virtual_cpu.h`) sleeps by switching to another fiber instead, and a ring only puts it
// back in the CPU's queue: no system call at all between fibers.
class Wakeup {
public:
    void Post() {
        const std::uint32_t was = state_.exchange(kRung, std::memory_order_release);
        if (was >= kSleeping) WakeOwner(was);
    }
    void Await() { Sleep(nullptr); }
    // False when `deadline` passed without a ring.
    bool AwaitUntil(std::chrono::steady_clock::time_point deadline) { return Sleep(&deadline); }

private:
    friend class VirtualCpu;

    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kRung = 1;
    static constexpr std::uint32_t kSleeping = 2;       // on the futex
    static constexpr std::uint32_t kFiberSleeping = 3;  // switched away from

    bool Sleep(const std::chrono::steady_clock::time_point* deadline);
    void WakeOwner(std::uint32_t how);

    std::atomic<std::uint32_t> state_{kIdle};
    // The fiber suspended on this doorbell until a ring or its deadline puts it back in the
    // CPU's queue. Guarded by the CPU's lock.
    Fiber* sleeper_ = nullptr;
};

}  // namespace platform
