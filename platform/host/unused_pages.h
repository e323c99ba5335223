#pragma once

#include "wintypes.h"

namespace platform {

// Lets go of the pages this process holds and is not using: the pages of its executable and
// libraries that start-up or a passing piece of work (a chime, an editor) brought in (their
// code, constants and symbol tables, the parts of a binary that are never written), and the
// free memory of its heap. The kernel maps a binary in pieces of 64 KiB around each first
// touch, so a started phone holds most of it; the pages stay in the page cache, and one that
// is used again comes back at its next touch without reading the disk. A phone left running
// then holds the code it runs, which the link keeps together (cmake/Linking.cmake).
void ReleaseUnusedPages();

// WaitForMultipleObjects (any one of `handles`, no time limit) for the phone that owns the
// screen, in real time: once it has waited a while (its start-up over, its program shown and
// its heartbeat going), and again every few minutes, it lets go of its unused pages and waits
// on. In virtual time it only waits, as a wait with a limit would have its own turn in the
// phone's time.
DWORD WaitLettingGoOfUnusedPages(DWORD count, const HANDLE* handles);

}  // namespace platform
