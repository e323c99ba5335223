#pragma once

#include <atomic>
#include <mutex>
#include <set>

namespace platform {

// Follows the event log for the program's alarm on the screen: an agenda's copy of the
// phone dismisses each alarm at its first ring, so that the program goes on at once.
class AlarmWatch {
public:
    AlarmWatch();
    ~AlarmWatch();
    AlarmWatch(const AlarmWatch&) = delete;
    AlarmWatch& operator=(const AlarmWatch&) = delete;

    // An alarm window is shown. Cheap, and safe under any lock of the phone.
    bool Ringing() const { return ringing_.load() > 0; }

private:
    int listener_ = 0;
    std::mutex lock_;
    std::set<long long> shown_;  // the alarm windows on the screen
    std::atomic<int> ringing_{0};
};

// Set in an agenda's copy of the phone (and so in its restarts and processes): the script's
// waits dismiss alarms. Not for users to set.
inline constexpr const char* kAgendaVar = "ORLIVAN_PHONE_AGENDA";
bool IsAgendaCopy();
// An agenda's copy ends with the process that runs it, so that none runs on alone.
void EndWithTheAgenda();

}  // namespace platform
