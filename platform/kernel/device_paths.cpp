/*
 * Holds one process-wide set of device paths, written and read without a lock.
 */
#include "platform/kernel/device_paths.h"

namespace platform {

namespace {
DevicePaths g_paths;
}

void SetDevicePaths(DevicePaths paths) { g_paths = std::move(paths); }

const DevicePaths& GetDevicePaths() { return g_paths; }

}  // namespace platform
