/*
 * Numbers threads from an atomic counter, either in advance by a creator or on a thread's first
 * CurrentThreadId call.
 */
#include "platform/kernel/thread_id.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DWORD> g_nextId{1};
thread_local DWORD t_id = 0;
}  // namespace

DWORD AllocateThreadId() { return g_nextId++; }

void AdoptThreadId(DWORD id) { t_id = id; }

DWORD CurrentThreadId() {
    if (t_id == 0) t_id = AllocateThreadId();
    return t_id;
}

}  // namespace platform
