/*
 * Prepares a phone's folder on the host and makes it the one this process uses. OpenDevice
 * resolves the root, installs the file tree and then device.toml when that is absent, reads the
 * model, and only then sets the process-wide paths and model, so an error on the way leaves both
 * as they were. UseExistingDevice sets the paths alone and creates nothing. Programs on the phone
 * are small text files whose first line ExecutableMarkerText writes and ExecutableMarkerName reads
 * back. Steps that can fail return a one-line message, or nullopt on success.
 */
#include "platform/hardware/device_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/hardware/current_model.h"
#include "platform/hardware/device_model_file.h"
#include "platform/hardware/shipped_files.h"
#include "platform/kernel/device_paths.h"
#include "platform/kernel/host_temp_file.h"
#include "platform/kernel/host_write.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

constexpr std::string_view kMarkerPrefix = "#!orlivan ";
constexpr std::size_t kMaxMarkerSize = 4096;

std::string Problem(const std::filesystem::path& path, std::string_view what, int error) {
    return path.string() + ": " + std::string(what) + ": " + std::strerror(error);
}

// The whole of device.toml, or a one-line error. An empty file is no model: it is refused
// with the way back to the default.
std::optional<std::string> ReadModelFile(const std::filesystem::path& file, std::string* text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Problem(file, "cannot read", errno);
    text->clear();
    char buffer[4096];
    int error = 0;
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal may interrupt the read before any data arrives; that is no error, so it is
        // tried again.
        if (got < 0 && errno == EINTR) continue;
        // Kept in a variable because close() may change errno before the message is built.
        if (got < 0) error = errno;
        if (got <= 0) break;
        text->append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (error != 0) return Problem(file, "cannot read", error);
    if (text->empty()) {
        return file.string() + ": the file is empty (remove it to get the default model)";
    }
    return std::nullopt;
}

// "\Program Files\鸣钟精灵" under `fs`.
std::filesystem::path HostPathUnder(const std::filesystem::path& fs, std::u16string_view phone) {
    std::filesystem::path result = fs;
    std::size_t start = 0;
    while (start < phone.size()) {
        std::size_t end = phone.find(u'\\', start);
        if (end == std::u16string_view::npos) end = phone.size();
        // Empty parts are skipped, so leading, doubled and trailing backslashes do not matter:
        // "\A\\B" gives fs/A/B. A part that has no UTF-8 form becomes "_".
        if (end > start) result /= Utf16ToUtf8(phone.substr(start, end - start)).value_or("_");
        start = end + 1;
    }
    return result;
}

// The file tree of a new phone: the system folder with the profile applet, and the program
// installed with its launcher.
std::optional<std::string> InstallFileTree(const std::filesystem::path& fs) {
    const std::filesystem::path programFolder = HostPathUnder(fs, kProgramFolder);
    // Parents stand before their children, because EnsureFolder makes one level only. Folders and
    // markers left by an interrupted installation are accepted as they are, so these steps can be
    // repeated.
    for (const std::filesystem::path& folder :
         {fs, HostPathUnder(fs, kWindowsFolder), HostPathUnder(fs, kWindowsFolder) / "Startup",
          HostPathUnder(fs, kWindowsFolder) / "Start Menu", programFolder.parent_path(),
          programFolder, programFolder / "Sound", programFolder / "ReSound"}) {
        if (auto error = EnsureFolder(folder)) return error;
    }
    if (auto error =
            PublishFile(HostPathUnder(fs, kProgramFile), ExecutableMarkerText(kProgramMarkerName)))
        return error;
    if (auto error = PublishFile(HostPathUnder(fs, kLauncherFile),
                                 ExecutableMarkerText(kLauncherMarkerName)))
        return error;
    if (auto error = PublishFile(HostPathUnder(fs, kProfileAppletFile),
                                 ExecutableMarkerText(kProfileAppletMarkerName)))
        return error;
    // The audio library, the recordings and the system sounds.
    return InstallShippedFiles(fs);
}

// `dir` made absolute, in *root.
std::optional<std::string> DeviceRoot(const std::filesystem::path& dir,
                                      std::filesystem::path& root) {
    if (dir.empty())
        return std::string("no device directory: give --device DIR or set ORLIVAN_DEVICE");
    std::error_code ec;
    // An absolute root stays valid if the process later changes its working directory. The
    // normalising works on the text alone: "a/../b" becomes "b" under the current folder, and the
    // path need not exist yet.
    root = std::filesystem::absolute(dir, ec).lexically_normal();
    if (ec) return Problem(dir, "cannot use the device directory", ec.value());
    return std::nullopt;
}

DevicePaths PathsUnder(const std::filesystem::path& root) {
    DevicePaths paths;
    paths.root = root;
    paths.fs = root / "fs";
    paths.run = root / "run";
    paths.registry = root / "registry.db";
    return paths;
}

}  // namespace

// The first usable source wins: ORLIVAN_DEVICE, XDG_DATA_HOME, HOME, then the user's entry in the
// password database. An empty variable counts as unset. ORLIVAN_DEVICE may be relative, since
// DeviceRoot makes it absolute. When nothing is found the result is an empty path, which
// DeviceRoot refuses with a message.
std::filesystem::path DefaultDeviceDirectory() {
    const char* device = std::getenv("ORLIVAN_DEVICE");
    if (device != nullptr && device[0] != '\0') return device;
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (data != nullptr && data[0] == '/')
        return std::filesystem::path(data) / "orlivan" / "device";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    return std::filesystem::path(home) / ".local" / "share" / "orlivan" / "device";
}

std::optional<std::string> EnsureFolder(const std::filesystem::path& folder) {
    // Creating first and looking afterwards lets several processes open one device at once: the
    // loser gets EEXIST and accepts the winner's folder. stat() follows links, so a link to a
    // folder is accepted too.
    if (::mkdir(folder.c_str(), 0777) == 0) return std::nullopt;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    if (error == EEXIST) return folder.string() + ": not a folder";
    return Problem(folder, "cannot create the folder", error);
}

// Writes a temporary file completely and then gives it its final name, so a reader never finds
// half a file. A file already there is kept and counts as success, so afterwards the contents need
// not be those passed in.
std::optional<std::string> PublishFile(const std::filesystem::path& file,
                                       std::string_view contents) {
    // The temporary file goes in the target's own folder, because a hard link cannot cross file
    // systems.
    std::string temp = HostTempPattern(file.parent_path());
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Problem(file, "cannot create", errno);
    int error = WriteWhole(fd, contents);
    // mkostemp() creates the file readable by its owner alone.
    if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
    // close() can be the first call to report a failed write; an earlier error takes precedence.
    if (::close(fd) != 0 && error == 0) error = errno;
    // link() never replaces: of several processes publishing at once, one file wins whole.
    if (error == 0 && ::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) error = errno;
    ::unlink(temp.c_str());
    if (error != 0) return Problem(file, "cannot create", error);
    return std::nullopt;
}

std::string ExecutableMarkerText(std::string_view name) {
    return std::string(kMarkerPrefix) + std::string(name) +
           "\nThis file stands for a program built into the phone; starting it on the phone "
           "runs that program.\n";
}

std::optional<std::string> ExecutableMarkerName(const std::filesystem::path& hostFile) {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link. Type and size are
    // then checked on the open descriptor, so they describe the very file that is read.
    const int fd = ::open(hostFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // The first line has to end within these 256 bytes. With the prefix taking 10 and the newline
    // 1, a name can have at most 245.
    std::string head(256, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= kMaxMarkerSize) {
        got = ::read(fd, head.data(), head.size());
    }
    ::close(fd);
    if (got <= 0) return std::nullopt;
    head.resize(static_cast<std::size_t>(got));
    const std::size_t end = head.find('\n');
    if (end == std::string::npos || head.rfind(kMarkerPrefix, 0) != 0) return std::nullopt;
    // The prefix holds no newline, so `end` is at least its length and the subtraction cannot
    // wrap. In "#!orlivan abc" the newline is at 13, which leaves 3 characters from position 10.
    std::string name = head.substr(kMarkerPrefix.size(), end - kMarkerPrefix.size());
    if (name.empty()) return std::nullopt;
    return name;
}

// Goes by the file's contents and not its name, so a renamed or copied marker still counts.
bool IsProgramFile(std::u16string_view phonePath) {
    const auto host = ResolvePhonePath(phonePath);
    if (!host) return false;
    const auto name = ExecutableMarkerName(*host);
    return name && *name == kProgramMarkerName;
}

std::optional<std::string> OpenDevice(const std::filesystem::path& dir, DeviceModel& out,
                                      StaleFiles stale) {
    std::filesystem::path root;
    if (auto error = DeviceRoot(dir, root)) return error;
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    // An error does not matter if the directory is there all the same.
    if (ec && !std::filesystem::is_directory(root)) {
        return Problem(root, "cannot create the device directory", ec.value());
    }
    if (!std::filesystem::is_directory(root)) return root.string() + ": not a directory";

    const DevicePaths paths = PathsUnder(root);
    const std::filesystem::path modelFile = root / "device.toml";

    // First use: the file tree first, device.toml last, so that a process that finds
    // device.toml finds the phone complete.
    struct stat st {};
    // lstat() sees a dangling link as present, so nothing is installed over it. Errors other than
    // ENOENT also skip the installation and are left for ReadModelFile to report.
    if (::lstat(modelFile.c_str(), &st) != 0 && errno == ENOENT) {
        if (auto error = InstallFileTree(paths.fs)) return error;
        // Another process may publish its file first. The model is therefore read back from disk
        // below, and not taken from the default written here.
        if (auto error = PublishFile(modelFile, WriteDeviceModel(DeviceModel{}))) return error;
    }
    // Needed for an existing device too, if one of these folders was removed; run/ is not part of
    // the installed tree.
    if (auto error = EnsureFolder(paths.fs)) return error;
    if (auto error = EnsureFolder(paths.run)) return error;
    // What a process killed while it created or copied files left behind.
    if (stale == StaleFiles::Remove) RemoveStaleHostTempFiles(root);

    std::string text;
    if (auto error = ReadModelFile(modelFile, &text)) return error;
    // Parsed into a local, so `out` is untouched when the file is refused.
    DeviceModel model;
    if (auto error = ParseDeviceModel(text, modelFile.string(), model)) return error;

    SetDevicePaths(paths);
    SetCurrentModel(model);
    out = std::move(model);
    return std::nullopt;
}

// Works on the root set by OpenDevice or UseExistingDevice, so one of them has to come first.
void RemoveStaleDeviceFiles() { RemoveStaleHostTempFiles(GetDevicePaths().root); }

std::optional<std::string> UseExistingDevice(const std::filesystem::path& dir) {
    std::filesystem::path root;
    if (auto error = DeviceRoot(dir, root)) return error;
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return root.string() + ": no such device directory";
    if (!std::filesystem::is_directory(root, ec)) return root.string() + ": not a directory";
    // device.toml is not read here, so the current model stays whatever it was.
    SetDevicePaths(PathsUnder(root));
    return std::nullopt;
}

}  // namespace platform
