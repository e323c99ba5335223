/*
 * Keeps a list of hooks per thread and runs it last to first, on request or when the thread's
 * storage is destroyed.
 */
#include "platform/kernel/thread_end.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

struct EndHooks {
    std::vector<std::function<void()>> hooks;
    void Run() {
        // Each hook is removed before it runs, so it may register another, which this loop then
        // runs too.
        while (!hooks.empty()) {
            auto hook = std::move(hooks.back());
            hooks.pop_back();
            hook();
        }
    }
    ~EndHooks() { Run(); }
};

thread_local EndHooks t_endHooks;

}  // namespace

void AtThisThreadEnd(std::function<void()> hook) { t_endHooks.hooks.push_back(std::move(hook)); }

void RunThisThreadEndHooks() { t_endHooks.Run(); }

}  // namespace platform
