#include "platform/kernel/clock.h"

#include <algorithm>

#include "platform/kernel/thread_block.h"

namespace platform {

// The queue and running_ hold bare pointers to this; shared_from_this lets Ring turn one back into
// an owning pointer, so the wakeup outlives the thread's own reference.
struct Clock::Thread : Wakeup, std::enable_shared_from_this<Clock::Thread> {};

namespace {

// Virtual time starts here unless told otherwise: a fixed morning, so runs repeat.
const LocalDateTime kVirtualStart = LocalDateTime::FromFields(2007, 5, 10, 8, 0, 0);

// The calling thread's place among those that take turns; null for a host thread.
std::shared_ptr<Clock::Thread>& ThisThread() { return CurrentThreadBlock().clockThread; }

}  // namespace

Clock& Clock::Instance() {
    // Never destroyed: a thread that has signalled its end still gives up its turn here
    // while the process may already be running its exit handlers.
    static Clock* clock = new Clock;
    return *clock;
}

Clock::Clock() {
    lock_.SetReleaseHook([](void* clock) { static_cast<Clock*>(clock)->Notify(); }, this);
}

void Clock::Start(Mode mode, std::optional<LocalDateTime> start) {
    std::lock_guard guard(lock_);
    mode_ = mode;
    realStart_ = std::chrono::steady_clock::now();
    virtualNow_ = 0;
    followHost_ = mode == Mode::Real && !start;
    localOffsetMs_ = followHost_ ? 0 : (start ? *start : kVirtualStart).ms;
    if (mode == Mode::Real) {
        for (Thread* t : runQueue_) Ring(t);
        runQueue_.clear();
        running_ = nullptr;
    } else if (running_ == nullptr && ThisThread()) {
        running_ = ThisThread().get();
    }
}

PhoneMs Clock::NowLocked() const {
    if (mode_ == Mode::Virtual) return virtualNow_.load();
    const auto elapsed = std::chrono::steady_clock::now() - realStart_;
    return static_cast<PhoneMs>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

PhoneMs Clock::Now() const { return NowLocked(); }

LocalDateTime Clock::LocalNow() const {
    const std::int64_t base =
        followHost_ ? LocalDateTime::HostNow().ms : static_cast<std::int64_t>(Now());
    return {base + localOffsetMs_.load()};
}

void Clock::SetLocal(const LocalDateTime& local) {
    const LocalDateTime before = LocalNow();
    const std::int64_t base =
        followHost_ ? LocalDateTime::HostNow().ms : static_cast<std::int64_t>(Now());
    localOffsetMs_ = local.ms - base;
    if (localSet_) localSet_(before, local);
}

std::shared_ptr<Clock::Thread> Clock::ReserveThread() {
    auto thread = std::make_shared<Thread>();
    std::lock_guard guard(lock_);
    // The queue keeps only a bare pointer, so the caller must hold the returned one until the
    // thread is attached or cancelled.
    MakeRunnable(thread.get());
    return thread;
}

void Clock::AttachReservedThread(const std::shared_ptr<Thread>& thread) {
    ThisThread() = thread;
    std::unique_lock lock(lock_);
    AwaitTurn(lock, thread.get());
}

void Clock::CancelReservedThread(const std::shared_ptr<Thread>& thread) {
    std::lock_guard guard(lock_);
    std::erase(runQueue_, thread.get());
    // The reserved thread may have been given the turn before it ever ran; without passing it on,
    // nobody else would run.
    if (running_ == thread.get()) PassTurn();
}

void Clock::AttachThread() {
    std::shared_ptr<Thread>& self = ThisThread();
    if (self) return;
    self = std::make_shared<Thread>();
    std::unique_lock lock(lock_);
    MakeRunnable(self.get());
    AwaitTurn(lock, self.get());
}

void Clock::DetachThread() {
    std::shared_ptr<Thread>& self = ThisThread();
    if (!self) return;
    {
        std::lock_guard guard(lock_);
        std::erase(runQueue_, self.get());
        if (running_ == self.get()) PassTurn();
    }
    self.reset();
}

bool Clock::IsPlatformThread() const { return ThisThread() != nullptr; }

void Clock::ChildStarted() {
    std::lock_guard guard(lock_);
    ++children_;
}

void Clock::ChildEnded() {
    std::lock_guard guard(lock_);
    --children_;
    AdvanceIfIdle();
}

void Clock::EndChild(const std::function<bool()>& turn, const std::function<void()>& ended) {
    KernelLock lock(lock_);
    // Both conditions are evaluated with the lock held, so `turn` must not take it again. The wait
    // is looked at anew when the run queue dries up, another child ends or WakeIdleWaiters is
    // called.
    idle_.wait(lock, [&] {
        return turn() && (mode_ != Mode::Virtual || (running_ == nullptr && runQueue_.empty()));
    });
    ended();
    --children_;
    idle_.notify_all();  // the next child's turn may have come
    // Whoever the child's end made ready runs before time moves on.
    Notify();
    AdvanceIfIdle();
}

void Clock::AwaitIdle(const std::function<bool()>& unless) {
    KernelLock lock(lock_);
    idle_.wait(lock, [&] {
        return mode_ != Mode::Virtual || (running_ == nullptr && runQueue_.empty()) || unless();
    });
}

void Clock::WakeIdleWaiters() {
    std::lock_guard guard(lock_);
    idle_.notify_all();
}

std::chrono::steady_clock::time_point Clock::RealDeadline(PhoneMs deadline) const {
    return realStart_ + std::chrono::milliseconds(deadline);
}

void Clock::MakeRunnable(Thread* thread) {
    if (mode_ != Mode::Virtual) return;
    runQueue_.push_back(thread);
    if (running_ == nullptr) PassTurn();
}

void Clock::PassTurn() {
    running_ = nullptr;
    if (runQueue_.empty()) {
        idle_.notify_all();
        // This may unblock a platform thread and so enter PassTurn again through MakeRunnable.
        // That works because running_ is already null and the queue then holds the thread, so the
        // inner call takes the other branch.
        AdvanceIfIdle();
        return;
    }
    running_ = runQueue_.front();
    runQueue_.pop_front();
    Ring(running_);
}

void Clock::Ring(Thread* thread) { lock_.WakeOnUnlock(thread->shared_from_this()); }

void Clock::AwaitTurn(KernelLock& lock, Thread* thread) {
    // Coming back from Await does not prove that the turn is ours, so it is tested again under the
    // lock; a switch to real mode ends the loop too.
    while (mode_ == Mode::Virtual && running_ != thread) {
        lock.mutex()->UnlockQuietly();
        thread->Await();
        lock.mutex()->lock();
    }
}

void Clock::Unblock(Waiter* waiter) {
    auto it = std::find(blocked_.begin(), blocked_.end(), waiter);
    // A waiter missing from the list was unblocked before; stopping here keeps its thread from
    // being queued twice.
    if (it == blocked_.end()) return;
    blocked_.erase(it);
    waiter->woken = true;
    // In virtual mode a platform thread is rung only when its turn comes; ringing it now
    // would wake it just to sleep again.
    if (waiter->thread == nullptr || mode_ != Mode::Virtual) lock_.WakeOnUnlock(waiter->wakeup);
    if (waiter->thread != nullptr) MakeRunnable(waiter->thread);
}

void Clock::AdvanceIfIdle() {
    if (mode_ != Mode::Virtual || running_ != nullptr || !runQueue_.empty() || children_ > 0)
        return;
    Waiter* next = nullptr;
    for (Waiter* w : blocked_) {
        if (!w->deadline) continue;
        // With deadlines 500 (sequence 7), 300 (sequence 9) and 300 (sequence 4), the waiter with
        // sequence 4 is chosen and the clock goes to 300. Waits without a deadline never move
        // time.
        if (next == nullptr || *w->deadline < *next->deadline ||
            (*w->deadline == *next->deadline && w->sequence < next->sequence))
            next = w;
    }
    if (next == nullptr) return;
    if (*next->deadline > virtualNow_.load()) virtualNow_ = *next->deadline;
    Unblock(next);
}

bool Clock::Wait(KernelLock& lock, const std::function<bool()>& ready,
                 std::optional<PhoneMs> deadline) {
    // The lock is given up quietly below; what the caller changed is looked at now.
    Notify();
    if (ready()) return true;
    ThreadBlock& block = CurrentThreadBlock();
    Thread* self = block.clockThread.get();
    if (self == nullptr && !block.hostWakeup) block.hostWakeup = std::make_shared<Wakeup>();
    Waiter waiter;
    waiter.thread = self;
    waiter.wakeup = self != nullptr ? block.clockThread : block.hostWakeup;
    waiter.ready = &ready;
    waiter.deadline = deadline;
    for (;;) {
        if (deadline && NowLocked() >= *deadline) return ready();
        waiter.woken = false;
        waiter.sequence = nextSequence_++;
        blocked_.push_back(&waiter);
        if (self != nullptr && running_ == self) PassTurn();
        while (!waiter.woken) {
            const bool timed = mode_ == Mode::Real && deadline.has_value();
            const auto realDeadline = timed ? RealDeadline(*deadline) : decltype(RealDeadline(0)){};
            lock.mutex()->UnlockQuietly();
            bool rung = true;
            if (timed)
                rung = waiter.wakeup->AwaitUntil(realDeadline);
            else
                waiter.wakeup->Await();
            lock.mutex()->lock();
            if (!rung && !waiter.woken) Unblock(&waiter);
        }
        if (self != nullptr) AwaitTurn(lock, self);
        if (ready()) return true;
    }
}

void Clock::Notify() {
    if (blocked_.empty()) return;
    // Copy first: unblocking edits the list. Blocked waiters are kept in the order they
    // blocked, so the woken ones queue up in that order.
    checking_.assign(blocked_.begin(), blocked_.end());
    for (Waiter* w : checking_) {
        if ((*w->ready)()) Unblock(w);
    }
}

}  // namespace platform
