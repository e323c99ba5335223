#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/kernel_mutex.h"
#include "platform/kernel/local_time.h"

namespace platform {

// Milliseconds of phone time elapsed since the clock started.
using PhoneMs = std::uint64_t;

// The one clock of the phone, and the scheduler of every platform wait.
//
// All kernel state (events, mutexes, message queues, timers) is guarded by one lock,
// `Clock::Lock()`. A platform thread that must wait calls `Wait` with that lock held and
// a predicate over the guarded state. Every release of the lock re-checks the blocked
// waiters' predicates, so a change to guarded state wakes whoever it concerns without
// anyone having to say so; a new API cannot stall virtual time by forgetting to notify.
//
// In real mode threads run freely and a wait with a deadline ends at that real time.
// In virtual mode the platform threads take turns: one runs at a time, the others wait
// for their turn in the order they became ready. Time stands still while any of them can
// run or a child process runs; once all are blocked, the clock jumps to the earliest
// deadline and wakes that waiter (the oldest wait on a tie). The same inputs therefore
// always give the same order of events.
class Clock {
public:
    enum class Mode { Real, Virtual };
    struct Thread;

    static Clock& Instance();

    // Starts the clock at elapsed time 0. `start` is the phone's local time now; without
    // it, real mode follows the host's local time and virtual mode starts at
    // 2007-05-10 08:00:00. Threads already attached stay attached.
    void Start(Mode mode, std::optional<LocalDateTime> start = std::nullopt);
    Mode mode() const { return mode_; }
    bool IsVirtual() const { return mode_ == Mode::Virtual; }

    // Phone time elapsed since Start: the base of tick counts, timers and sleeps.
    PhoneMs Now() const;
    // The phone's local date and time.
    LocalDateTime LocalNow() const;
    // Sets the phone's local time as a user would; elapsed time and running timers
    // are not moved.
    void SetLocal(const LocalDateTime& local);
    // Someone told each time the local time is set, with the time it was and the time it
    // is now; on the setting thread, without the clock's lock. Set before the phone runs.
    using LocalSetListener = std::function<void(LocalDateTime before, LocalDateTime after)>;
    void OnLocalSet(LocalSetListener listener) { localSet_ = std::move(listener); }

    KernelMutex& Lock() { return lock_; }

    // Platform threads. The creator reserves the new thread's place (so that it is
    // runnable from that moment, in creation order); the new thread then attaches with
    // it, which returns once it may run.
    std::shared_ptr<Thread> ReserveThread();
    void AttachReservedThread(const std::shared_ptr<Thread>& thread);
    void CancelReservedThread(const std::shared_ptr<Thread>& thread);
    // For threads not created through CreateThread (the host's main thread).
    void AttachThread();
    void DetachThread();
    bool IsPlatformThread() const;

    // While a child process runs, virtual time stands still.
    void ChildStarted();
    void ChildEnded();
    // For a host thread that saw a child process end: waits (in virtual time) until no
    // platform thread can run, so that what the child caused has all happened, and until
    // `turn()` holds, then runs `ended` with the clock's lock held and counts the child
    // out. The child's end thus takes the same place among the phone's events in every run.
    void EndChild(const std::function<bool()>& turn, const std::function<void()>& ended);
    // For a host thread that hands the phone work from outside (a message from another
    // process): waits, in virtual time, until no platform thread can run, so that what the
    // work caused has all happened before the next comes in; or until `unless()` holds,
    // which `WakeIdleWaiters` makes it check. Returns at once in real time.
    void AwaitIdle(const std::function<bool()>& unless);
    void WakeIdleWaiters();

    // Blocks the calling thread, with `lock` (the clock's lock) held, until `ready()`
    // holds or the phone's clock reaches `deadline`. Returns `ready()`. What the caller
    // changed before waiting is seen by the other waiters first. Host threads that are not
    // platform threads may wait too; they do not take turns.
    bool Wait(KernelLock& lock, const std::function<bool()>& ready,
              std::optional<PhoneMs> deadline);

    // Re-checks the waiters at once, for a change that is undone before the lock is
    // released (a pulse). Lock held.
    void NotifyNow() { Notify(); }

private:
    struct Waiter {
        Thread* thread = nullptr;  // null for a host thread
        std::shared_ptr<Wakeup> wakeup;
        const std::function<bool()>* ready = nullptr;
        std::optional<PhoneMs> deadline;
        std::uint64_t sequence = 0;
        bool woken = false;
    };

    Clock();
    // Re-checks every blocked waiter; run by each release of the lock. Lock held.
    void Notify();
    PhoneMs NowLocked() const;
    void Unblock(Waiter* waiter);
    void MakeRunnable(Thread* thread);
    void PassTurn();
    void AwaitTurn(KernelLock& lock, Thread* thread);
    void Ring(Thread* thread);
    void AdvanceIfIdle();
    std::chrono::steady_clock::time_point RealDeadline(PhoneMs deadline) const;

    KernelMutex lock_;
    // Atomic for CreateThread, which reads it without the lock to choose fiber or thread.
    std::atomic<Mode> mode_ = Mode::Real;
    std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
    std::atomic<PhoneMs> virtualNow_{0};
    // Local time = offset + elapsed phone time, or offset + the host's local time when
    // following the host.
    std::atomic<std::int64_t> localOffsetMs_{0};
    std::atomic<bool> followHost_{true};
    LocalSetListener localSet_;

    Thread* running_ = nullptr;  // whose turn it is (virtual mode)
    std::deque<Thread*> runQueue_;
    int children_ = 0;
    std::condition_variable_any idle_;  // no platform thread can run (virtual mode)
    std::uint64_t nextSequence_ = 0;
    std::vector<Waiter*> blocked_;
    std::vector<Waiter*> checking_;  // Notify's copy of blocked_, kept to reuse its memory
};

}  // namespace platform
