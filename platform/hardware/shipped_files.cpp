#include "platform/hardware/shipped_files.h"

#include <cstdlib>
#include <fstream>

#include "platform/hardware/device_directory.h"
#include "platform/kernel/phone_path.h"

namespace platform {

namespace {

// Nullopt means no override, while an empty path is an override that turns shipped files off.
std::optional<std::filesystem::path> g_override;

}  // namespace

void OverrideShippedFilesFolder(std::optional<std::filesystem::path> folder) {
    g_override = std::move(folder);
}

std::filesystem::path ShippedFilesFolder() {
    if (g_override) return *g_override;
    const char* folder = std::getenv("ORLIVAN_PHONE_FILES");
    if (folder != nullptr && folder[0] != '\0') return folder;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // A build keeps them beside its executables; an installed phone in share/orlivan/.
    const std::filesystem::path beside = self.parent_path() / "phone-files";
    const std::filesystem::path installed =
        self.parent_path().parent_path() / "share" / "orlivan" / "phone-files";
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec))
        return installed;
    return beside;
}

namespace {

// Opens at the end so that tellg gives the size. An empty file yields an empty string; nullopt
// means failure.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(contents.data(), size)) return std::nullopt;
    return contents;
}

std::optional<std::string> CopyTree(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::directory_iterator it(from, ec);
    if (ec) return from.string() + ": cannot read the shipped files: " + ec.message();
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // Only what the phone can name; never a link.
        if (!PhoneNameOfHostEntry(name) || entry.is_symlink(ec)) continue;
        const std::filesystem::path target = to / name;
        // Directory and file tests follow links, which is why links are skipped before this point.
        // The folder must exist before its contents are copied into it.
        if (entry.is_directory(ec)) {
            if (auto error = EnsureFolder(target)) return error;
            if (auto error = CopyTree(entry.path(), target)) return error;
        } else if (entry.is_regular_file(ec) && !std::filesystem::exists(target, ec)) {
            const auto contents = ReadWhole(entry.path());
            if (!contents) return entry.path().string() + ": cannot read the shipped file";
            if (auto error = PublishFile(target, *contents)) return error;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InstallShippedFiles(const std::filesystem::path& fs) {
    const std::filesystem::path shipped = ShippedFilesFolder();
    std::error_code ec;
    // A missing folder counts as nothing to install, not as an error.
    if (shipped.empty() || !std::filesystem::is_directory(shipped, ec)) return std::nullopt;
    return CopyTree(shipped, fs);
}

}  // namespace platform
