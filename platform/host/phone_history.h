#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/event_story.h"

namespace platform {

// The history of a device: what its phone runs did, kept in `$XDG_STATE_HOME/orlivan/`
// (default `~/.local/state/orlivan/`), one file per device, in the event log's format. A
// file that grows past `kHistoryFileMax` is moved to `NAME.1` (replacing the one before)
// and begun afresh, so a device's history takes at most twice that.
inline constexpr std::uintmax_t kHistoryFileMax = 1024 * 1024;

// The file of the device in `device` (its absolute path, spelt out in the name).
std::filesystem::path HistoryFile(const std::filesystem::path& device);

// The lines of a device's history, oldest first (the rotated file, then the current one).
std::vector<nlohmann::ordered_json> ReadHistory(const std::filesystem::path& device);

// Appends the telling lines of this process's event log to the device's history while it
// lives: the phone's starts and power, the program's dialogs, its sounds, the radio and
// the profiles (the title bar's icons and the keys are left out).
// When the history's last line says the phone went off: the time it did and whether its
// clock was virtual (a script's); nullopt otherwise, as after a run that was killed.
struct PhoneOff {
    std::string t;
    bool virtualClock = false;
};
std::optional<PhoneOff> LastOff(const std::filesystem::path& device);

class PhoneHistory {
public:
    explicit PhoneHistory(const std::filesystem::path& device);
    ~PhoneHistory();
    PhoneHistory(const PhoneHistory&) = delete;
    PhoneHistory& operator=(const PhoneHistory&) = delete;

    // What fell in a span the clock skipped, as `missed` lines at the times they would
    // have happened.
    void AppendMissed(const std::vector<Happening>& missed);
    // The phone goes off at `when`: an `off` line, which the next run looks back from.
    void AppendOff(const std::string& when, bool virtualClock);

private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    int listener_ = 0;
    std::mutex lock_;
};

}  // namespace platform
