#include "platform/user/user_state.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/thread_end.h"
#include "platform/kernel/thread_id.h"

namespace platform {

UserState& User() {
    // Never destroyed: threads may still be ending while the process exits.
    static UserState* state = new UserState;
    return *state;
}

KernelLock LockUser() { return std::unique_lock(Clock::Instance().Lock()); }

KernelReadLock LockUserToRead() { return KernelReadLock(Clock::Instance().Lock()); }

MessageQueue& UserState::QueueOfThisThread() {
    const DWORD thread = CurrentThreadId();
    auto& slot = queues[thread];
    if (!slot) {
        slot = std::make_unique<MessageQueue>(thread);
        // The thread's windows and queue end with it.
        AtThisThreadEnd([thread] { ForgetThread(thread); });
    }
    return *slot;
}

MessageQueue* UserState::Queue(DWORD thread) {
    auto it = queues.find(thread);
    return it == queues.end() ? nullptr : it->second.get();
}

void UserState::ScreenChanged() {
    ++screenVersion;
    if (screenChanged) screenChanged();
}

}  // namespace platform
