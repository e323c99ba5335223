#include "platform/hardware/event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/hardware/json_text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/host_write.h"

namespace platform {

EventLog& EventLog::Instance() {
    static EventLog log;
    return log;
}

bool EventLog::Open(const std::string& target) {
    std::lock_guard guard(lock_);
    // Standard output is borrowed, not owned, so it is left open. The earlier log is given up even
    // when the new target then fails to open.
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    target_.clear();
    if (target == "-") {
        fd_ = STDOUT_FILENO;
    } else {
        fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) return false;
        ownsFd_ = true;
    }
    target_ = target;
    return true;
}

void EventLog::Close() {
    std::lock_guard guard(lock_);
    if (ownsFd_ && fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    target_.clear();
}

bool EventLog::IsOpen() const {
    std::lock_guard guard(lock_);
    return fd_ >= 0;
}

void EventLog::Write(std::string_view ev, const nlohmann::ordered_json& fields) {
    std::lock_guard guard(lock_);
    if (fd_ < 0 && listeners_.empty()) return;
    const LocalDateTime now = Clock::Instance().LocalNow();
    if (lastTime_ != now) {
        lastTimeText_ = now.ToString();
        lastTime_ = now;
    }
    std::string text;
    if (fields.is_object() && !fields.contains("t") && !fields.contains("ev")) {
        // Written straight from the fields: the same text as the dump of the whole line.
        text.reserve(512);  // room for a tray event's rows
        text += "{\"t\":";
        AppendJsonString(text, lastTimeText_);
        text += ",\"ev\":";
        AppendJsonString(text, ev);
        for (const auto& [key, value] : fields.get_ref<const nlohmann::ordered_json::object_t&>()) {
            text += ',';
            AppendJsonString(text, key);
            text += ':';
            AppendJsonText(text, value);
        }
        text += '}';
        for (const auto& [id, listener] : listeners_) listener(text, ev, fields);
    } else {
        // Fields that name `t` or `ev` themselves take their places.
        nlohmann::ordered_json line;
        line["t"] = lastTimeText_;
        line["ev"] = ev;
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
        // Invalid UTF-8 in a field must not lose the line.
        text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const std::string kind = line["ev"].is_string() ? line["ev"].get<std::string>() : "";
        for (const auto& [id, listener] : listeners_) listener(text, kind, line);
    }
    if (fd_ < 0) return;
    text += '\n';
    WriteWhole(fd_, text);
}

int EventLog::Listen(Listener listener) {
    std::lock_guard guard(lock_);
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void EventLog::StopListening(int id) {
    std::lock_guard guard(lock_);
    listeners_.erase(id);
}

void LogEvent(std::string_view ev, const nlohmann::ordered_json& fields) {
    EventLog::Instance().Write(ev, fields);
}

}  // namespace platform
