// The phone run from outside in virtual time, as a user's script would: a device prepared
// with the registry tool, then `orlivan --script` with its event log.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace scheduler_testing {

using Events = std::vector<nlohmann::json>;

class ScheduledRun {
public:
    ScheduledRun();

    const std::filesystem::path& device() const { return device_; }

    // One value of the program's settings key, set before the run.
    void SetDword(const std::string& name, long long value) const;
    void SetString(const std::string& name, const std::string& value) const;
    // A task slot: mode, start and end as "H:M:S", weekday digits.
    void SetTask(int slot, long long mode, const std::string& start,
                 const std::string& end = "22:0:0", long long week = 1111111) const;
    // Replaces the device's model file (device.toml) with this text.
    void SetModel(const std::string& toml) const;
    void RemovePhoneFile(const std::string& path) const;

    // Runs the phone headless with this script (lines), the host options and the program's
    // command line, and returns its event log. The run must end with status 0.
    Events Run(const std::string& script, const std::vector<std::string>& options = {},
               const std::string& commandLine = "");

private:
    testing_support::TempDir dir_;
    std::filesystem::path device_;
};

// The events of one kind.
Events Only(const Events& events, const std::string& ev);
// The time of day, "HH:MM:SS.mmm", of an event.
std::string TimeOf(const nlohmann::json& event);
// The audio files played ("audio" action "play"), as phone paths relative to the program
// folder where they lie in it.
std::vector<std::string> PlayedFiles(const Events& events);

}  // namespace scheduler_testing
