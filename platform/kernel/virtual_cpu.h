#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/kernel/wakeup.h"

namespace platform {

// The virtual CPU: one kernel thread of the process on which the threads that
// CreateThread makes in virtual time run as fibers. In virtual time only one platform
// thread runs at a time anyway, so handing the turn from one fiber to another is a switch
// of stacks in user space instead of two trips through the kernel's scheduler.
//
// A fiber sleeps on its `Wakeup` like any thread (there is no other way for it to block);
// a ring, from a fiber or from any host thread, puts it in the CPU's queue, and the CPU
// runs the queued fibers in the order they were rung. With none queued it sleeps on a
// doorbell of its own, until the next ring or the earliest deadline of a sleeping fiber
// (real time: a fiber made in virtual time may see the clock restarted in real time).
//
// Made on first need and never destroyed, like the clock: fibers may still sleep when the
// process ends. A fiber must not hold a host lock across a platform wait; another fiber
// taking it would block the CPU, and a recursive one would let it in.
class VirtualCpu {
public:
    static VirtualCpu& Instance();

    // Runs `body` as a new fiber, queued behind those already queued. Throws
    // std::bad_alloc or std::system_error when no stack or no kernel thread can be had.
    void Start(std::function<void()> body);
    // Whether the caller runs on a fiber.
    static bool OnFiber();
    // Waits until the CPU has no fiber to run, then counts the fibers that have not ended:
    // for leak checks, once every thread was told to end.
    std::size_t FibersOnceIdle();

private:
    friend class Wakeup;

    VirtualCpu() = default;
    // From a fiber's Wakeup: switches away until the doorbell is rung or `deadline`
    // passes (false then), unless it has rung already.
    bool Suspend(Wakeup& wakeup, const std::chrono::steady_clock::time_point* deadline);
    // Queues the fiber sleeping on `wakeup`, if one still does.
    void Wake(Wakeup& wakeup);

    void Run();
    Fiber* NextReady();
    void QueueLocked(Fiber* fiber);
    void WakeDueLocked();
    void Resume(Fiber* fiber);

    std::once_flag started_;
    std::mutex lock_;
    std::deque<Fiber*> ready_;
    std::vector<Fiber*> timed_;  // sleeping with a deadline
    std::size_t fibers_ = 0;     // made and not ended
    bool busy_ = false;          // running a fiber, or one is queued
    std::condition_variable idle_;
    Wakeup doorbell_;  // the CPU's own, rung from host threads
};

}  // namespace platform
