#include "platform/host/unused_pages.h"

#include <link.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/kernel/clock.h"
#include "winbase.h"

namespace platform {

namespace {

// Long after the program's first window is shown (tens of milliseconds) and after its
// first heartbeats, which build what the heartbeat keeps (a second after the window).
constexpr DWORD kStartUpMs = 5000;
// Then as often as a passing piece of work may have brought pages in: an hourly chime
// brings back most of the executable. Each time costs the idle code's few pieces, which
// come back at the next heartbeat.
constexpr DWORD kAgainMs = 5 * 60 * 1000;

// For each object the loader lists (the executable, then the libraries), only the segments
// that are never written are let go: those hold nothing but what the file holds (a written
// page, such as the relocated tables, would lose what was written).
int ReleaseReadOnlySegments(dl_phdr_info* info, std::size_t, void*) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
        // Whole pages of the segment only: a page at either end may be shared with another.
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        // The kernel's own code in every process (the vDSO) is no file's.
        if (start == ::getauxval(AT_SYSINFO_EHDR)) continue;
        const std::uintptr_t begin = (start + page - 1) / page * page;
        const std::uintptr_t end = (start + segment.p_memsz) / page * page;
        if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
    return 0;  // the next object
}

}  // namespace

void ReleaseUnusedPages() {
    ::dl_iterate_phdr(ReleaseReadOnlySegments, nullptr);
    ::malloc_trim(0);
}

DWORD WaitLettingGoOfUnusedPages(DWORD count, const HANDLE* handles) {
    if (Clock::Instance().IsVirtual())
        return WaitForMultipleObjects(count, handles, FALSE, INFINITE);
    for (DWORD limit = kStartUpMs;; limit = kAgainMs) {
        const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, limit);
        if (woken != WAIT_TIMEOUT) return woken;
        ReleaseUnusedPages();
    }
}

}  // namespace platform
