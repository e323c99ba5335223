#include "platform/host/start_up_pages.h"

#include <link.h>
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

void ReleaseStartUpPages() { ::dl_iterate_phdr(ReleaseReadOnlySegments, nullptr); }

DWORD WaitLettingGoOfStartUp(DWORD count, const HANDLE* handles) {
    if (!Clock::Instance().IsVirtual()) {
        const DWORD woken = WaitForMultipleObjects(count, handles, FALSE, kStartUpMs);
        if (woken != WAIT_TIMEOUT) return woken;
        ReleaseStartUpPages();
    }
    return WaitForMultipleObjects(count, handles, FALSE, INFINITE);
}

}  // namespace platform
