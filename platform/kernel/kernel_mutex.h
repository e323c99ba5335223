#pragma once

#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/wakeup.h"

namespace platform {

// The lock over all kernel state.
//
// Every release first runs the release hook (the clock's re-check of its waiters), so a
// change to guarded state is seen by whoever waits for it however the change was made:
// nobody has to remember to notify. Threads woken while the lock is held are rung only
// once it is released: a woken thread then finds the lock free instead of running just to
// block on it again, which halves the thread switches of every hand-over.
class KernelMutex {
public:
    using ReleaseHook = void (*)(void* context);

    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() {
        if (hook_ != nullptr) hook_(context_);
        UnlockQuietly();
    }
    // Releases without the hook: only for the clock's own waits, which have re-checked
    // the waiters already and change nothing a waiter looks at.
    void UnlockQuietly() {
        if (pending_.empty()) {
            mutex_.unlock();
            return;
        }
        // A hand-over rings one: it is moved out, and the list keeps its memory for the
        // next release.
        if (pending_.size() == 1) {
            const std::shared_ptr<Wakeup> one = std::move(pending_.front());
            pending_.clear();
            mutex_.unlock();
            one->Post();
            return;
        }
        std::vector<std::shared_ptr<Wakeup>> ringing(std::make_move_iterator(pending_.begin()),
                                                     std::make_move_iterator(pending_.end()));
        pending_.clear();
        mutex_.unlock();
        for (const auto& wakeup : ringing) wakeup->Post();
    }

    // Rings `wakeup` when the lock is next released. Lock held.
    void WakeOnUnlock(std::shared_ptr<Wakeup> wakeup) { pending_.push_back(std::move(wakeup)); }

    // Set once, before any thread shares the lock.
    void SetReleaseHook(ReleaseHook hook, void* context) {
        hook_ = hook;
        context_ = context;
    }

private:
    ReleaseHook hook_ = nullptr;
    void* context_ = nullptr;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Wakeup>> pending_;
};

using KernelLock = std::unique_lock<KernelMutex>;

// Holds the kernel lock to read only: its release skips the waiters' re-check, which
// nothing read can have made true. For the hottest lookups (is this a window, what did
// the dialog procedure answer); anything that may change state takes a `KernelLock`.
class KernelReadLock {
public:
    explicit KernelReadLock(KernelMutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~KernelReadLock() { mutex_.UnlockQuietly(); }
    KernelReadLock(const KernelReadLock&) = delete;
    KernelReadLock& operator=(const KernelReadLock&) = delete;

private:
    KernelMutex& mutex_;
};

}  // namespace platform
