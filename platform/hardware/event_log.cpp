#include "platform/hardware/event_log.h"

#include <fcntl.h>
#include <unistd.h>


#include "platform/kernel/clock.h"
#include "platform/kernel/host_write.h"

namespace platform {

EventLog& EventLog::Instance() {
    static EventLog log;
    return log;
}

bool EventLog::Open(const std::string& target) {
    std::lock_guard guard(lock_);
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
    nlohmann::ordered_json line;
    line["t"] = Clock::Instance().LocalNow().ToString();
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 in a field must not lose the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    for (const auto& [id, listener] : listeners_) listener(text, line);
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
