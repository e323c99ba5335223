#include "platform/hardware/device_copy.h"

#include <sys/stat.h>

#include <array>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The registry's files, the database first: a reader finds in the journal what the
// database does not hold yet.
constexpr std::array<const char*, 2> kRegistryFiles = {"registry.db", "registry.db-wal"};
// A phone that writes all the time gives up its registry only so often.
constexpr int kCopyAttempts = 50;

// What tells a changed file: its identity, size and time of change.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long changedSec = 0;
    long long changedNsec = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

std::array<FileStamp, kRegistryFiles.size()> RegistryStamps(const fs::path& device) {
    std::array<FileStamp, kRegistryFiles.size()> stamps;
    for (std::size_t i = 0; i < kRegistryFiles.size(); ++i)
        stamps[i] = StampOf(device / kRegistryFiles[i]);
    return stamps;
}

std::optional<std::string> CopyRegistry(const fs::path& from, const fs::path& to) {
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        const auto before = RegistryStamps(from);
        std::error_code ec;
        for (std::size_t i = 0; i < kRegistryFiles.size(); ++i) {
            fs::remove(to / kRegistryFiles[i], ec);
            if (!before[i].exists) continue;
            fs::copy_file(from / kRegistryFiles[i], to / kRegistryFiles[i], ec);
            // A journal that a checkpoint removed meanwhile shows as a change below.
            if (ec && ec != std::errc::no_such_file_or_directory)
                return "cannot copy " + (from / kRegistryFiles[i]).string() + ": " + ec.message();
        }
        if (RegistryStamps(from) == before) return std::nullopt;
    }
    return "the registry of " + from.string() + " changes all the time: cannot copy it";
}

}  // namespace

std::optional<std::string> CopyDevice(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from / "device.toml", ec))
        return "no device in " + from.string() + " (it has no device.toml)";
    fs::create_directories(to, ec);
    if (ec) return "cannot make " + to.string() + ": " + ec.message();
    fs::copy_file(from / "device.toml", to / "device.toml", ec);
    if (ec) return "cannot copy " + (from / "device.toml").string() + ": " + ec.message();
    if (fs::exists(from / "fs", ec)) {
        fs::copy(from / "fs", to / "fs",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) return "cannot copy " + (from / "fs").string() + ": " + ec.message();
    }
    return CopyRegistry(from, to);
}

}  // namespace platform
