#include "tools/reg/reg_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "platform/kernel/host_temp_file.h"
#include "platform/kernel/host_write.h"

namespace regtool {

namespace {

// Writes all of `text` to `fd` and gives it the mode of a file people share; 0 or an errno.
int WriteAll(int fd, std::string_view text) {
    if (const int error = platform::WriteWhole(fd, text); error != 0) return error;
    return ::fchmod(fd, 0644) != 0 ? errno : 0;
}

// A temporary name of this process in `folder` that nothing has yet ("XXXXXX" filled at
// random), for a file that is linked, not created.
std::string FreeTempName(const std::filesystem::path& folder, std::mt19937& random) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = platform::HostTempPattern(folder);
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
        name[i] = kLetters[std::uniform_int_distribution<std::size_t>(0, 61)(random)];
    }
    return name;
}

// Gives the complete unnamed file `fd` the name `file`; 0 or an errno.
int NameUnnamed(int fd, const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != EEXIST) return errno;
    // The target is there: a name beside it first, then the rename that replaces it whole.
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = FreeTempName(folder, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (::rename(temp.c_str(), file.c_str()) == 0) return 0;
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    return EEXIST;
}

// The text through an unnamed file; nothing when the folder cannot hold one (or /proc,
// through which it is named, is missing), and the named way is to be taken.
std::optional<int> WriteUnnamed(const std::filesystem::path& file,
                                const std::filesystem::path& folder, std::string_view text) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    int error = WriteAll(fd, text);
    if (error == 0) {
        error = NameUnnamed(fd, file, folder);
        if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
            ::close(fd);
            return std::nullopt;
        }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// The text through a named temporary file beside the target; 0 or an errno.
int WriteNamed(const std::filesystem::path& file, const std::filesystem::path& folder,
               std::string_view text) {
    std::string temp = platform::HostTempPattern(folder);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int error = WriteAll(fd, text);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

}  // namespace

const char* WriteWholeFile(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    platform::RemoveStaleHostTempFilesIn(folder);
    const std::optional<int> unnamed = WriteUnnamed(file, folder, text);
    const int error = unnamed ? *unnamed : WriteNamed(file, folder, text);
    return error == 0 ? nullptr : std::strerror(error);
}

}  // namespace regtool
