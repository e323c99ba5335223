/*
 * Registers and runs the calling thread's end hooks.
 */
#include "platform/kernel/thread_end.h"

#include <utility>

#include "platform/kernel/thread_block.h"

namespace platform {

void ThreadEndHooks::Run() {
    while (!hooks.empty()) {
        // Taken off before its call, so a hook may register another, which this loop then runs
        // next.
        auto hook = std::move(hooks.back());
        hooks.pop_back();
        hook();
    }
}

void AtThisThreadEnd(std::function<void()> hook) {
    CurrentThreadBlock().endHooks.hooks.push_back(std::move(hook));
}

void RunThisThreadEndHooks() { CurrentThreadBlock().endHooks.Run(); }

}  // namespace platform
