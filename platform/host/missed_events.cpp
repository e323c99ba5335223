#include "platform/host/missed_events.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/host/agenda.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf_convert.h"
#include "platform/shell/missed_notice.h"

namespace platform {

namespace {

// What counts as missed: the chimes, the alarms and what countdowns do.
bool Counts(const Happening& h) {
    return h.what == "chime" || h.what == "alarm" || h.what == "restart" || h.what == "shutdown" ||
           h.what == "radio" || h.what == "profile";
}

}  // namespace

void MissedEvents::Jumped(LocalDateTime before, LocalDateTime after) {
    // The second the phone was in has been evaluated, and the one it jumps to will be.
    std::int64_t from = before.ms - before.ms % 1000 + 1000;
    const std::int64_t to = after.ms - after.ms % 1000;
    if (to <= from) return;
    from = std::max(from, to - std::int64_t{kMissedSpanMaxDays} * 86400000);
    if (Clock::Instance().IsVirtual()) {
        Look(LocalDateTime{from}, LocalDateTime{to});
    } else {
        // The phone's process outlives its threads' work: nothing waits for this one.
        std::thread([this, from, to] { Look(LocalDateTime{from}, LocalDateTime{to}); }).detach();
    }
}

void MissedEvents::Look(LocalDateTime from, LocalDateTime to) {
    std::string error;
    const auto happenings = LookAhead(device_, from, (to.ms - from.ms) / 1000, error);
    if (!happenings) {
        std::fprintf(stderr, "orlivan: cannot tell what the clock's jump skipped: %s\n",
                     error.c_str());
        return;
    }
    const std::string end = to.ToString();
    std::vector<Happening> missed;
    for (const Happening& h : *happenings) {
        if (Counts(h) && h.t < end) missed.push_back(h);
    }
    if (missed.empty()) return;
    std::lock_guard guard(lock_);
    history_.AppendMissed(missed);
    // The line tells all that was missed since the last key press took it away.
    if (MissedNotice().empty()) unseen_.clear();
    unseen_.insert(unseen_.end(), missed.begin(), missed.end());
    ShowMissedNotice(MissedSummary(unseen_));
}

std::u16string MissedSummary(const std::vector<Happening>& missed) {
    struct Part {
        const char* unit;
        int count = 0;
        std::string first;  // HH:MM
    };
    Part alarms{"个闹钟", 0, ""}, chimes{"次报时", 0, ""}, actions{"项操作", 0, ""};
    for (const Happening& h : missed) {
        Part& part = h.what == "alarm" ? alarms : h.what == "chime" ? chimes : actions;
        if (part.count++ == 0) part.first = h.t.substr(11, 5);
    }
    std::string text;
    for (const Part* part : {&alarms, &actions, &chimes}) {
        if (part->count == 0) continue;
        text += (text.empty() ? "错过 " : "，") + std::to_string(part->count) + " " + part->unit +
                " (" + part->first + ")";
    }
    return ToUtf16(text);
}

}  // namespace platform
