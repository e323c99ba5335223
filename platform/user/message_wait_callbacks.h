#pragma once

#include <optional>

#include "platform/kernel/clock.h"
#include "platform/mm/multimedia_timer.h"
#include "platform/user/message_queue.h"

namespace platform {

// For the length of one message wait of a thread: the callbacks of the multimedia timer
// events that the thread set, which it runs there as they fall due instead of having the
// events' own threads send to it (see MultimediaTimer). All with the lock of LockUser() held.
class MessageWaitCallbacks {
public:
    // The thread waits for messages from now on.
    explicit MessageWaitCallbacks(DWORD thread);
    // It waits no more.
    ~MessageWaitCallbacks();
    MessageWaitCallbacks(const MessageWaitCallbacks&) = delete;
    MessageWaitCallbacks& operator=(const MessageWaitCallbacks&) = delete;

    // The earlier of `wake` and when a callback of the thread falls due.
    std::optional<PhoneMs> WakeBy(std::optional<PhoneMs> wake) const;
    // Whether one of the thread's events may fall due sooner than WakeBy said.
    bool Changed() const;
    // Runs the callbacks that are due, each as a message sent to the thread would be handled.
    void RunDue(KernelLock& lock, MessageQueue& queue) const;

private:
    MultimediaTimer& timer_;
    // Null when the thread owns no events: it gains none while it waits.
    MultimediaTimer::Owner* const owner_;
    const bool waitedBefore_;
    const std::uint64_t changes_;
};

}  // namespace platform
