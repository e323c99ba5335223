#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// The phone's event log: one JSON object a line, each with the phone's local time `t` and
// the kind `ev` first. Several processes of one run share one log file; each line is
// written in one append, so lines never interleave.
class EventLog {
public:
    static EventLog& Instance();

    // "-" is standard output. Returns false when the file cannot be opened.
    bool Open(const std::string& target);
    void Close();
    bool IsOpen() const;
    // What a child process needs to write to the same log ("" when closed).
    const std::string& target() const { return target_; }

    void Write(std::string_view ev, const nlohmann::ordered_json& fields);

private:
    EventLog() = default;
    mutable std::mutex lock_;
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string target_;
};

// Shorthand for the modules: logs `ev` with `fields` when a log is open.
void LogEvent(std::string_view ev,
              const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

}  // namespace platform
