/*
 * Holds the first power request, for callers that poll Requested or wait on the event. Later
 * requests are refused until Reset.
 */
#include "platform/shell/phone_power.h"

#include "platform/hardware/event_log.h"
#include "platform/kernel/clock.h"
#include "winbase.h"

namespace platform {

PhonePower& PhonePower::Instance() {
    static PhonePower power;
    return power;
}

bool PhonePower::Request(PowerAction action) {
    bool unclaimed = false;
    if (!claimed_.compare_exchange_strong(unclaimed, true)) return false;
    LogEvent("power", {{"action", action == PowerAction::Reboot ? "reboot" : "poweroff"}});
    // Stored one higher than the action, since zero means no request.
    requested_ = 1 + static_cast<int>(action);
    {
        // The request is read by waiters' predicates: passing through the kernel lock
        // makes them look at it.
        std::lock_guard guard(Clock::Instance().Lock());
    }
    SetEvent(RequestedEvent());
    return true;
}

std::optional<PowerAction> PhonePower::Requested() const {
    const int requested = requested_.load();
    if (requested == 0) return std::nullopt;
    return static_cast<PowerAction>(requested - 1);
}

HANDLE PhonePower::RequestedEvent() {
    std::lock_guard guard(lock_);
    if (event_ == nullptr) {
        // A manual-reset event, made already signalled if the request came before anyone asked for
        // it.
        event_ = CreateEventW(nullptr, TRUE, requested_.load() != 0, nullptr);
    }
    return event_;
}

void PhonePower::Reset() {
    std::lock_guard guard(lock_);
    requested_ = 0;
    // Released after the value is cleared; otherwise a new request could claim the slot and have
    // its value wiped.
    claimed_ = false;
    if (event_ != nullptr) ResetEvent(event_);
}

}  // namespace platform
