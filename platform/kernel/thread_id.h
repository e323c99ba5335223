#pragma once

#include "wintypes.h"

namespace platform {

// The calling thread's id: small numbers given out in order, so that runs repeat. Never 0.
DWORD CurrentThreadId();
// A creator takes the new thread's id in advance, and the new thread adopts it.
DWORD AllocateThreadId();
void AdoptThreadId(DWORD id);

}  // namespace platform
