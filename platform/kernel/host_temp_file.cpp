/*
 * Names temporary files after the process that writes them, and deletes those whose process no
 * longer exists. Both cleaners share one walk and differ only in whether it enters subfolders. The
 * pattern and the parser must agree on prefix, process number and dash, or a file still being
 * written could be taken for stale.
 */
#include "platform/kernel/host_temp_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include "platform/kernel/phone_path.h"

namespace platform {

namespace {

// True when the temporary file `name` belongs to no running process.
bool IsStale(std::string_view name) {
    if (name.rfind(kHostTempPrefix, 0) != 0) return false;
    name.remove_prefix(kHostTempPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return true;  // the older form
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // Zero is ruled out as well, because kill would take it for the caller's own process group and
    // succeed.
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return true;
    if (pid == ::getpid()) return false;
    // Signal 0 only tests for existence. EPERM means that the process runs under another user, so
    // its file stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the stale temporary files that `Iterator` walks to from `folder`.
template <typename Iterator>
int RemoveStale(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    Iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != Iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (!IsStale(it->path().filename().string())) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace

std::string HostTempPattern(const std::filesystem::path& folder) {
    return (folder / (std::string(kHostTempPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
        .string();
}

int RemoveStaleHostTempFiles(const std::filesystem::path& tree) {
    return RemoveStale<std::filesystem::recursive_directory_iterator>(tree);
}

int RemoveStaleHostTempFilesIn(const std::filesystem::path& folder) {
    return RemoveStale<std::filesystem::directory_iterator>(folder);
}

}  // namespace platform
