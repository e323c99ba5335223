/*
 * Draws ids from one atomic counter and keeps them in thread blocks; a thread that adopted none
 * draws its own when first asked.
 */
#include "platform/kernel/thread_id.h"

#include <atomic>

#include "platform/kernel/thread_block.h"

namespace platform {

namespace {
std::atomic<DWORD> g_nextId{1};
}  // namespace

DWORD AllocateThreadId() { return g_nextId++; }

void AdoptThreadId(DWORD id) { CurrentThreadBlock().id = id; }

DWORD CurrentThreadId() {
    DWORD& id = CurrentThreadBlock().id;
    if (id == 0) id = AllocateThreadId();
    return id;
}

}  // namespace platform
