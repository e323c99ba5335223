#pragma once

#include <memory>

#include "platform/kernel/clock.h"
#include "platform/kernel/thread_end.h"
#include "platform/kernel/wakeup.h"
#include "wintypes.h"

namespace platform {

// What the platform keeps for each of its threads, as the system's thread environment
// block does. It is reached through one pointer: a fiber of the virtual CPU shares its
// kernel thread's `thread_local`s with the other fibers, so each fiber has a block of its
// own, which the CPU makes the current one at each switch.
struct ThreadBlock {
    DWORD id = 0;  // 0 until it is first asked for or adopted
    DWORD lastError = 0;
    LONG lastMessageTime = 0;
    // While the thread takes turns with the phone's threads.
    std::shared_ptr<Clock::Thread> clockThread;
    // What the thread sleeps on when it waits without taking turns.
    std::shared_ptr<Wakeup> hostWakeup;
    // Last, so that hooks still left when the block goes find the rest of it there.
    ThreadEndHooks endHooks;

    ThreadBlock() = default;
    ThreadBlock(const ThreadBlock&) = delete;
    ThreadBlock& operator=(const ThreadBlock&) = delete;
};

// The calling thread's block: its fiber's on a fiber, else its kernel thread's own.
ThreadBlock& CurrentThreadBlock();
// For the virtual CPU's switches: makes `block` the calling kernel thread's current one
// (null: its own again) and returns the one it replaces.
ThreadBlock* SwapThreadBlock(ThreadBlock* block);

}  // namespace platform
