#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Temporary files are written beside their target and then take its place; their names,
// ".orlivan-tmp-PID-XXXXXX", tell which process writes them, so that one left by a process
// that was killed can be told from one still being written.

// The mkstemp pattern for a temporary file of this process in `folder`.
std::string HostTempPattern(const std::filesystem::path& folder);

// Removes, in `tree` and every folder below it, the temporary files whose process is gone
// (and those of the older form without a process number). Links are not followed; what
// cannot be removed stays. Returns how many were removed.
int RemoveStaleHostTempFiles(const std::filesystem::path& tree);
// The same in `folder` alone, for a folder outside the device (one the user writes into).
int RemoveStaleHostTempFilesIn(const std::filesystem::path& folder);

}  // namespace platform
