#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/local_time.h"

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

    // Someone in this process who sees each line as it is written (whether a file is open
    // or not), with the line as text (no line break), its kind and its fields (`t` and `ev`
    // left out, unless the fields gave their own). It is called on the logging thread, which
    // may hold any lock of the phone: it must only take note.
    using Listener = std::function<void(const std::string& text, std::string_view ev,
                                        const nlohmann::ordered_json& fields)>;
    int Listen(Listener listener);
    void StopListening(int id);

private:
    EventLog() = default;
    mutable std::mutex lock_;
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string target_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    // The last time written and its text: several lines often share one.
    std::optional<LocalDateTime> lastTime_;
    std::string lastTimeText_;
};

// Shorthand for the modules: logs `ev` with `fields` when a log is open.
void LogEvent(std::string_view ev,
              const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

}  // namespace platform
