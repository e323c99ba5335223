/*
 * Shares the top-level windows of processes through one JSON file each, with an flock on a
 * companion file as the sign of life. Publish claims the lock file, then replaces the list
 * whenever its text differs from the last one written. Others gets the candidate files from
 * ListOthers, asks IsAlive about each owner, clears away what dead ones left and parses the rest;
 * Find searches that result. `lock_` guards both the writer's state and the cached listing, but
 * the probing and parsing in Others run without it.
 */
#include "platform/user/window_directory.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

// Puts the finished file `temp` in the place of `target` at once, so that a reader sees the
// old list or the new one, never a part. Exchanged when the target exists, then the old one
// removed: a rename over an existing file makes ext4 write the new file's data out at once
// (its guard for programs that replace files without syncing), a cost every change of a
// window would pay, and the list is remade at every start anyway.
bool ReplaceWhole(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    // No target yet, or a file system that cannot exchange.
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

std::filesystem::path Folder(const std::filesystem::path& run) { return run / "windows"; }

// When the conversion yields nothing the text is published as empty, so one bad title does not
// keep the other windows out of the list.
std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text).value_or(std::string()); }

std::u16string Utf16(const std::string& text) {
    return Utf8ToUtf16(text).value_or(std::u16string());
}

}  // namespace

WindowDirectory& WindowDirectory::Instance() {
    static WindowDirectory directory;
    return directory;
}

// Runs at an orderly exit. A process that is killed skips it; the kernel then frees its flock, and
// the next reader in Others removes the files.
WindowDirectory::~WindowDirectory() {
    std::lock_guard guard(lock_);
    WithdrawLocked();
}

void WindowDirectory::WithdrawLocked() {
    // Publish writes no list without this descriptor, so without it there is nothing to take back.
    if (lockFd_ < 0) return;
    std::error_code ec;
    const std::string base = std::to_string(process_);
    // The list goes first, while the lock is still held; closing the descriptor is what gives the
    // lock up. Errors are ignored, as a missing file is as good as a removed one.
    std::filesystem::remove(Folder(run_) / (base + ".json"), ec);
    std::filesystem::remove(Folder(run_) / (base + ".lock"), ec);
    ::close(lockFd_);
    lockFd_ = -1;
    written_ = 0;
    // An empty text makes the next Publish write whatever its version, because the version test
    // counts only once something was written.
    writtenText_.clear();
}

void WindowDirectory::Publish(const std::filesystem::path& run, DWORD process,
                              std::uint64_t version, const std::vector<PublishedWindow>& windows) {
    std::lock_guard guard(lock_);
    // WithdrawLocked builds its paths from `run_` and `process_`, so it must run before they take
    // the new values.
    if (run != run_ || process != process_) {
        WithdrawLocked();
        run_ = run;
        process_ = process;
    }
    // Snapshots may arrive out of order: with `written_` at 8, versions 7 and 8 are dropped and 9
    // goes on.
    if (!writtenText_.empty() && version <= written_) return;
    const std::filesystem::path folder = Folder(run);
    const std::string base = std::to_string(process);
    std::error_code ec;
    // The lock is claimed before the list appears, since a reader that finds a list without a held
    // lock deletes it. O_CLOEXEC matters because an flock lives as long as any copy of its
    // descriptor: a program started from here would otherwise keep a dead owner looking alive.
    if (lockFd_ < 0) {
        std::filesystem::create_directories(folder, ec);
        lockFd_ = ::open((folder / (base + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd_ < 0) return;
        // A reader's probe may hold a shared lock for a moment, so this waits; a signal that
        // breaks the wait starts it again.
        while (::flock(lockFd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    nlohmann::json doc;
    doc["process"] = process;
    nlohmann::json list = nlohmann::json::array();
    for (const PublishedWindow& w : windows) {
        list.push_back({{"hwnd", reinterpret_cast<std::uintptr_t>(w.hwnd)},
                        {"class", Utf8(w.className)},
                        {"title", Utf8(w.title)},
                        {"visible", w.visible},
                        {"enabled", w.enabled}});
    }
    doc["windows"] = list;
    std::string text = doc.dump();
    if (text == writtenText_) {
        // The version still moves on, so that an older snapshot arriving later is refused.
        written_ = version;
        return;
    }
    // The extension of this name is ".tmp", so ListOthers passes over a half-written file.
    const std::filesystem::path temp = folder / (base + ".json.tmp");
    {
        // The block closes the stream, and so flushes it, before the file is put in place.
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << text;
        if (!out) return;
    }
    if (!ReplaceWhole(temp, folder / (base + ".json"))) return;
    // Recorded only after the replacement succeeded; after a failure the next call with this
    // version tries again.
    written_ = version;
    writtenText_ = std::move(text);
}

bool WindowDirectory::IsAlive(const std::filesystem::path& folder, const std::string& process) {
    const int fd = ::open((folder / (process + ".lock")).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A shared lock is granted unless the owner holds its exclusive one, and readers probing
    // together do not disturb each other. A lock file that cannot be opened counts as a dead
    // owner.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

std::vector<std::pair<DWORD, std::filesystem::path>> WindowDirectory::ListOthers(
    const std::filesystem::path& folder, DWORD self) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return {};
    // Read before the folder is listed: a change during the listing leaves an older time in the
    // cache, and the next call lists again.
    const std::int64_t changed =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    std::lock_guard guard(lock_);
    if (listing_.trusted && listing_.folder == folder && listing_.self == self &&
        listing_.changedNs == changed)
        return listing_.files;
    std::vector<std::pair<DWORD, std::filesystem::path>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto path = entry.path();
        if (path.extension() != ".json") continue;
        const std::string stem = path.stem().string();
        char* end = nullptr;
        const unsigned long number = std::strtoul(stem.c_str(), &end, 10);
        // The whole stem must be a number: "812.json" is taken, "812a.json" is not.
        if (end == stem.c_str() || *end != 0 || number == self) continue;
        files.emplace_back(static_cast<DWORD>(number), path);
    }
    std::sort(files.begin(), files.end());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    listing_.folder = folder;
    listing_.self = self;
    listing_.changedNs = changed;
    // A change within the same tick of the file clock would not show: trust the list only
    // if the folder had not changed for a while.
    listing_.trusted = nowNs - changed > 100 * 1000000;
    listing_.files = files;
    return files;
}

std::vector<PublishedWindow> WindowDirectory::Others(const std::filesystem::path& run, DWORD self) {
    const std::filesystem::path folder = Folder(run);
    // The listing may be stale by now. A file that vanished meanwhile does no harm: its missing
    // lock reads as a dead owner and the removals ignore errors.
    const auto files = ListOthers(folder, self);
    std::error_code ec;
    std::vector<PublishedWindow> out;
    for (const auto& [number, path] : files) {
        const std::string base = std::to_string(number);
        if (!IsAlive(folder, base)) {
            // Its owner is gone; nobody must find what it left.
            std::filesystem::remove(path, ec);
            std::filesystem::remove(folder / (base + ".lock"), ec);
            continue;
        }
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, malformed or empty text gives a discarded value, which is no
        // object, and the file is skipped.
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (!doc.is_object() || !doc.contains("windows") || !doc["windows"].is_array()) continue;
        for (const auto& entry : doc["windows"]) {
            if (!entry.is_object()) continue;
            PublishedWindow w;
            // A missing handle becomes null and drops the entry below; other missing fields take
            // their defaults.
            w.hwnd = reinterpret_cast<HWND>(entry.value("hwnd", std::uintptr_t{0}));
            w.process = number;
            w.className = Utf16(entry.value("class", std::string()));
            w.title = Utf16(entry.value("title", std::string()));
            w.visible = entry.value("visible", false);
            w.enabled = entry.value("enabled", true);
            if (w.hwnd != nullptr) out.push_back(std::move(w));
        }
    }
    return out;
}

// Costs a full pass of Others, its clearing of dead owners included, for one handle.
std::optional<PublishedWindow> WindowDirectory::Find(const std::filesystem::path& run, DWORD self,
                                                     HWND hwnd) {
    for (PublishedWindow& w : Others(run, self)) {
        if (w.hwnd == hwnd) return std::move(w);
    }
    return std::nullopt;
}

}  // namespace platform
