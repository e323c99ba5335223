#pragma once

#include <functional>
#include <vector>

namespace platform {

// What a thread leaves in other modules (its message queue, its windows) is cleared by
// hooks it registers on itself. A platform thread runs them before its handle is
// signalled, so whoever waits for its end, and may then end the process, finds them done;
// a host thread runs them as it ends. Hooks run on their thread, last registered first.
void AtThisThreadEnd(std::function<void()> hook);
void RunThisThreadEndHooks();

// A thread's hooks, kept in its thread block; those still there when the block goes run then.
struct ThreadEndHooks {
    std::vector<std::function<void()>> hooks;

    ThreadEndHooks() = default;
    ThreadEndHooks(const ThreadEndHooks&) = delete;
    ThreadEndHooks& operator=(const ThreadEndHooks&) = delete;
    ~ThreadEndHooks() { Run(); }
    void Run();
};

}  // namespace platform
