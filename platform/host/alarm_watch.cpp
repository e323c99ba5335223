#include "platform/host/alarm_watch.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/hardware/event_log.h"

namespace platform {

namespace {

// The program's alarm: a "Dialog" whose title ends in two blanks.
constexpr const char* kAlarmTitle = "鸣钟精灵  ";

}  // namespace

AlarmWatch::AlarmWatch() {
    listener_ = EventLog::Instance().Listen(
        [this](const std::string&, std::string_view ev, const nlohmann::ordered_json& line) {
            if (ev != "window" || line.value("class", "") != "Dialog") return;
            const std::string action = line.value("action", "");
            const long long hwnd = line.value("hwnd", 0LL);
            std::lock_guard guard(lock_);
            if (action == "show" && line.value("title", "") == kAlarmTitle) {
                shown_.insert(hwnd);
            } else if (action == "hide" || action == "destroy") {
                shown_.erase(hwnd);
            }
            ringing_ = static_cast<int>(shown_.size());
        });
}

AlarmWatch::~AlarmWatch() { EventLog::Instance().StopListening(listener_); }

bool IsAgendaCopy() {
    const char* value = std::getenv(kAgendaVar);
    return value != nullptr && *value != '\0';
}

}  // namespace platform

namespace platform {

void EndWithTheAgenda() {
    // Kept across the copy's restarts (a new image of the same process).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) std::_Exit(2);  // the agenda ended before this could be said
}

}  // namespace platform
