#pragma once

#include <filesystem>
#include <string_view>

namespace regtool {

// Writes `text` as `file`, whole or not at all, and leaves no temporary file behind when the
// tool is killed part-way. The text goes into an unnamed file in the target's folder, which
// gets a name only once it is complete: the target's own when there is none yet, else a
// temporary one beside it that is at once renamed over the target. Temporary names are
// the device's (".orlivan-tmp-PID-XXXXXX"): those of killed processes in the folder are
// removed first. Where the file system has no unnamed files, a named temporary file is
// written instead. Null on success, else what went wrong.
const char* WriteWholeFile(const std::filesystem::path& file, std::string_view text);

}  // namespace regtool
