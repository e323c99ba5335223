/*
 * Counts what the process holds: descriptors and threads from /proc, handles from the phone's own
 * tables, heap bytes from the allocator. Each call counts afresh and keeps nothing, so a caller
 * compares two results itself.
 */
#include "platform/host/process_resources.h"

#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "platform/controls/image_list_table.h"
#include "platform/gdi/gdi_handle_table.h"
#include "platform/kernel/handle_table.h"
#include "platform/mm/wave_out_table.h"
#include "platform/registry/key_handle_table.h"

// Present when the build runs under AddressSanitizer, whose heap mallinfo does not see.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace platform {

namespace {

std::size_t EntriesOf(const char* folder) {
    std::error_code ec;
    std::size_t count = 0;
    // Advanced by hand with an error code, because the ++ of a range-for throws on failure. The
    // iterator leaves out "." and "..".
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        ++count;
    }
    return count;
}

std::size_t AllocatedBytes() {
    // A weak symbol has a null address when nothing defines it, which is the case without the
    // sanitizer.
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

}  // namespace

nlohmann::ordered_json ProcessResources() {
    nlohmann::ordered_json resources;
    // The iterator's own descriptor is open while it counts.
    resources["fds"] = EntriesOf("/proc/self/fd") - 1;
    resources["threads"] = EntriesOf("/proc/self/task");
    resources["kernelHandles"] = HandleTable::Instance().Count();
    resources["gdiObjects"] = GdiHandleTable::Instance().Count();
    resources["registryKeys"] = KeyHandleTable::Instance().Count();
    resources["waveOut"] = WaveOutTable::Instance().Count();
    resources["imageLists"] = ImageListTable::Instance().Count();
    // Read last, so it includes the memory of the JSON entries made above.
    resources["heapBytes"] = AllocatedBytes();
    return resources;
}

}  // namespace platform
