#include "platform/kernel/thread_registry.h"

namespace platform {

ThreadRegistry& ThreadRegistry::Instance() {
    // Never destroyed: an ending thread counts itself out after its handle is signalled,
    // when the process may already be running its exit handlers.
    static ThreadRegistry* registry = new ThreadRegistry;
    return *registry;
}

void ThreadRegistry::Started() {
    std::lock_guard guard(lock_);
    ++running_;
}

void ThreadRegistry::Ended() {
    std::lock_guard guard(lock_);
    if (--running_ == 0) allEnded_.notify_all();
}

int ThreadRegistry::Running() const {
    std::lock_guard guard(lock_);
    return running_;
}

void ThreadRegistry::WaitForAll() {
    std::unique_lock lock(lock_);
    allEnded_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace platform
