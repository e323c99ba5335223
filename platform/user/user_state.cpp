#include "platform/user/user_state.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/thread_id.h"

namespace platform {

namespace {

// Lives as long as its thread: ends the thread's windows and queue with it.
struct ThreadQueueOwner {
    DWORD thread = 0;
    ~ThreadQueueOwner() {
        if (thread != 0) ForgetThread(thread);
    }
};

thread_local ThreadQueueOwner t_owner;

}  // namespace

UserState& User() {
    // Never destroyed: threads may still be ending while the process exits.
    static UserState* state = new UserState;
    return *state;
}

KernelLock LockUser() { return std::unique_lock(Clock::Instance().Lock()); }

MessageQueue& UserState::QueueOfThisThread() {
    const DWORD thread = CurrentThreadId();
    auto& slot = queues[thread];
    if (!slot) {
        slot = std::make_unique<MessageQueue>(thread);
        t_owner.thread = thread;
    }
    return *slot;
}

MessageQueue* UserState::Queue(DWORD thread) {
    auto it = queues.find(thread);
    return it == queues.end() ? nullptr : it->second.get();
}

void UserState::ScreenChanged() {
    ++screenVersion;
    Clock::Instance().Notify();
    if (screenChanged) screenChanged();
}

}  // namespace platform
