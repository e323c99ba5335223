#pragma once

#include "wintypes.h"

namespace platform {

// Lets go of the pages of this process's executable and libraries that its start-up
// brought in: their code, constants and symbol tables, the parts of a binary that are never
// written. The kernel maps a binary in pieces of 64 KiB around each first touch, so a
// started phone holds most of it; the pages stay in the page cache, and one that is used
// again comes back at its next touch without reading the disk. A phone left running then
// holds the code it runs, which the link keeps together (cmake/Linking.cmake).
void ReleaseStartUpPages();

// WaitForMultipleObjects (any one of `handles`, no time limit) for the phone that owns the
// screen, in real time: once it has waited a while (its start-up over, its program shown),
// it lets go of the start-up's pages and waits on. In virtual time it only waits, as a wait
// with a limit would have its own turn in the phone's time.
DWORD WaitLettingGoOfStartUp(DWORD count, const HANDLE* handles);

}  // namespace platform
