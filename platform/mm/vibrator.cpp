/*
 * Keeps the vibrator's on/off state under the clock's lock and logs an event when it flips. Each
 * timed start gets its own thread, which waits for the deadline or a change of serial_, then
 * switches off only if the serial is still the one it was given. So a start at 1000 ms for 500 ms,
 * followed by another at 1200, has no effect at 1500.
 */
#include "platform/mm/vibrator.h"

#include <mutex>

#include "platform/hardware/event_log.h"
#include "winbase.h"

namespace platform {

struct Vibrator::Timeout {
    std::uint64_t serial = 0;
    PhoneMs deadline = 0;
};

Vibrator& Vibrator::Instance() {
    static Vibrator vibrator;
    return vibrator;
}

void Vibrator::Set(bool on, std::optional<std::uint64_t> onlyIfSerial) {
    bool changed = false;
    {
        std::lock_guard guard(Clock::Instance().Lock());
        if (onlyIfSerial && *onlyIfSerial != serial_) return;
        // An expiring time-out leaves the serial alone; explicit starts and stops move it.
        if (!onlyIfSerial) ++serial_;
        // Starting while already on renews the serial but logs nothing.
        changed = on_ != on;
        on_ = on;
    }
    if (changed) {
        nlohmann::ordered_json fields;
        fields["on"] = on;
        LogEvent("vibrate", fields);
    }
}

bool Vibrator::Start(std::optional<PhoneMs> duration) {
    Set(true, std::nullopt);
    if (!duration) return true;
    auto* timeout = new Timeout;
    {
        std::lock_guard guard(Clock::Instance().Lock());
        timeout->serial = serial_;
        timeout->deadline = Clock::Instance().Now() + *duration;
    }
    HANDLE thread = CreateThread(nullptr, 0, RunTimeout, timeout, 0, nullptr);
    if (thread == nullptr) {
        delete timeout;
        // Without a thread nothing would end the vibration, so it is not left on.
        Stop();
        return false;
    }
    CloseHandle(thread);
    return true;
}

DWORD Vibrator::RunTimeout(LPVOID parameter) {
    const Timeout timeout = *static_cast<Timeout*>(parameter);
    // The thread owns the block once it has been created, so it copies and frees it here.
    delete static_cast<Timeout*>(parameter);
    Vibrator& self = Instance();
    Clock& clock = Clock::Instance();
    {
        std::unique_lock lock(clock.Lock());
        clock.Wait(
            lock, [&] { return self.serial_ != timeout.serial; }, timeout.deadline);
    }
    self.Set(false, timeout.serial);
    return 0;
}

void Vibrator::Stop() { Set(false, std::nullopt); }

bool Vibrator::On() const {
    std::lock_guard guard(Clock::Instance().Lock());
    return on_;
}

}  // namespace platform
