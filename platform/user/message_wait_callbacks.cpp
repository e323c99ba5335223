#include "platform/user/message_wait_callbacks.h"

namespace platform {

MessageWaitCallbacks::MessageWaitCallbacks(DWORD thread)
    : timer_(MultimediaTimer::Instance()),
      owner_(timer_.HoldOwnerLocked(thread)),
      waitedBefore_(owner_ != nullptr && owner_->SetWaiting(true)),
      changes_(owner_ != nullptr ? owner_->changes() : 0) {}

MessageWaitCallbacks::~MessageWaitCallbacks() {
    if (owner_ == nullptr) return;
    owner_->SetWaiting(waitedBefore_);
    timer_.ReleaseOwnerLocked(*owner_);
}

std::optional<PhoneMs> MessageWaitCallbacks::WakeBy(std::optional<PhoneMs> wake) const {
    if (owner_ == nullptr) return wake;
    const auto due = timer_.NextDueLocked(*owner_);
    if (due && (!wake || *due < *wake)) return due;
    return wake;
}

bool MessageWaitCallbacks::Changed() const {
    return owner_ != nullptr && owner_->changes() != changes_;
}

void MessageWaitCallbacks::RunDue(KernelLock& lock, MessageQueue& queue) const {
    if (owner_ == nullptr) return;
    while (auto run = timer_.ClaimDueLocked(*owner_)) {
        // What the callback does is handled as a message sent to this thread: InSendMessage
        // holds, and ReplyMessage answers it.
        std::shared_ptr<SentMessage> sent = queue.BlankOwnSent();
        // One pointer captured: it fits in the function object without an allocation. The
        // record drops it below, while `run` still lives.
        sent->onDone = [claimed = &*run](LRESULT) { claimed->Answered(); };
        queue.handling().push_back(sent);
        // While it runs the thread does not wait for messages: the callbacks of its other
        // events come on their own threads.
        const bool waiting = owner_->SetWaiting(false);
        lock.unlock();
        run->Call();
        lock.lock();
        std::erase(queue.handling(), sent);
        sent->done = true;
        sent->onDone = nullptr;
        run->ReturnedLocked();
        owner_->SetWaiting(waiting);
    }
}

}  // namespace platform
