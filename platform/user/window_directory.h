#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "winuser.h"

namespace platform {

// A top-level window as the other processes of the device see it.
struct PublishedWindow {
    HWND hwnd = nullptr;
    DWORD process = 0;
    std::u16string className;
    std::u16string title;
    bool visible = false;
    bool enabled = true;
};

// The top-level windows of every process of the device, kept in the run folder so that
// FindWindowW in one process sees the windows of another: run/windows/<process>.json,
// rewritten whole on each change, beside <process>.lock, which the owner holds for as
// long as it lives. A process whose lock is free is gone: its entries are removed by
// whoever notices.
class WindowDirectory {
public:
    static WindowDirectory& Instance();

    // Writes this process's windows (the top of the z-order first) unless a newer
    // snapshot was written already.
    void Publish(const std::filesystem::path& run, DWORD process, std::uint64_t version,
                 const std::vector<PublishedWindow>& windows);
    // What the other live processes published, by process number.
    std::vector<PublishedWindow> Others(const std::filesystem::path& run, DWORD self);
    std::optional<PublishedWindow> Find(const std::filesystem::path& run, DWORD self, HWND hwnd);

    ~WindowDirectory();

private:
    WindowDirectory() = default;
    void WithdrawLocked();
    static bool IsAlive(const std::filesystem::path& folder, const std::string& process);

    // The published files of the other processes, as last listed. The folder's time of
    // change tells whether the list still holds, once the folder had been still for a
    // while when it was made (file times are coarse).
    struct Listing {
        std::filesystem::path folder;
        DWORD self = 0;
        std::int64_t changedNs = -1;
        bool trusted = false;
        std::vector<std::pair<DWORD, std::filesystem::path>> files;
    };
    std::vector<std::pair<DWORD, std::filesystem::path>> ListOthers(
        const std::filesystem::path& folder, DWORD self);

    std::mutex lock_;  // file work only; nothing else is called while it is held
    Listing listing_;
    std::filesystem::path run_;
    DWORD process_ = 0;
    int lockFd_ = -1;
    std::uint64_t written_ = 0;
    // What the file holds, empty before the first write: a change that leaves every
    // published field as it was (a window moved, restyled or repainted) writes nothing, and
    // so does not make the other processes list the folder again.
    std::string writtenText_;
};

}  // namespace platform
