#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/event_story.h"
#include "platform/host/phone_history.h"
#include "platform/kernel/local_time.h"

namespace platform {

// When the phone's clock jumps forward (a user sets the time, or the phone was off), what
// fell in the skipped span (its last `kMissedSpanMaxDays` days at most) is worked out as the
// agenda works it out, on a copy of the device: it goes to the device's history as missed,
// and the home screen says so in one line until the next key press. The program itself does
// not catch up. In virtual time the look is taken before the phone goes on, so that a run
// repeats; in real time the phone goes on meanwhile.
inline constexpr int kMissedSpanMaxDays = 7;

class MissedEvents {
public:
    MissedEvents(std::filesystem::path device, PhoneHistory& history)
        : device_(std::move(device)), history_(history) {}

    // The clock went from `before` to `after`.
    void Jumped(LocalDateTime before, LocalDateTime after);

private:
    void Look(LocalDateTime from, LocalDateTime to);

    std::filesystem::path device_;
    PhoneHistory& history_;
    std::mutex lock_;  // looks in real time may overlap
    // What the home screen's line tells.
    std::vector<Happening> unseen_;
};

// The home screen's line for what was missed: "错过 1 个闹钟 (07:00)", with the chimes and
// the actions after it; "" when nothing that counts was missed.
std::u16string MissedSummary(const std::vector<Happening>& missed);

}  // namespace platform
