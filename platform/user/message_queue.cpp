/*
 * Searches a thread's posted messages from oldest to newest, so the earliest match wins.
 */
#include "platform/user/message_queue.h"

namespace platform {

long MessageQueue::FindPosted(const std::function<bool(const MSG&)>& matches) const {
    for (std::size_t i = 0; i < posted_.size(); ++i) {
        if (matches(posted_[i])) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace platform
