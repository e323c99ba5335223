#include "platform/user/message_wait_callbacks.h"

#include "platform/mm/multimedia_timer.h"

namespace platform {

MessageWaitCallbacks::MessageWaitCallbacks(DWORD thread)
    : thread_(thread),
      owns_(MultimediaTimer::Instance().IsOwnerLocked(thread)),
      waitedBefore_(owns_ && MultimediaTimer::Instance().SetOwnerWaitingLocked(thread, true)),
      changes_(owns_ ? MultimediaTimer::Instance().ChangesOfOwnerLocked(thread) : 0) {}

MessageWaitCallbacks::~MessageWaitCallbacks() {
    if (owns_) MultimediaTimer::Instance().SetOwnerWaitingLocked(thread_, waitedBefore_);
}

std::optional<PhoneMs> MessageWaitCallbacks::WakeBy(std::optional<PhoneMs> wake) const {
    if (!owns_) return wake;
    const auto due = MultimediaTimer::Instance().NextDueOfOwnerLocked(thread_);
    if (due && (!wake || *due < *wake)) return due;
    return wake;
}

bool MessageWaitCallbacks::Changed() const {
    return owns_ && MultimediaTimer::Instance().ChangesOfOwnerLocked(thread_) != changes_;
}

void MessageWaitCallbacks::RunDue(KernelLock& lock, MessageQueue& queue) const {
    if (!owns_) return;
    MultimediaTimer& timer = MultimediaTimer::Instance();
    while (auto run = timer.ClaimDueLocked(thread_)) {
        // What the callback does is handled as a message sent to this thread: InSendMessage
        // holds, and ReplyMessage answers it.
        auto sent = std::make_shared<SentMessage>();
        sent->onDone = [run](LRESULT) { run->Answered(); };
        queue.handling().push_back(sent);
        // While it runs the thread does not wait for messages: the callbacks of its other
        // events come on their own threads.
        const bool waiting = timer.SetOwnerWaitingLocked(thread_, false);
        lock.unlock();
        run->Call();
        lock.lock();
        std::erase(queue.handling(), sent);
        sent->done = true;
        sent->onDone = nullptr;
        run->ReturnedLocked();
        timer.SetOwnerWaitingLocked(thread_, waiting);
    }
}

}  // namespace platform
