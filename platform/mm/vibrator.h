#pragma once

#include <cstdint>
#include <optional>

#include "platform/kernel/clock.h"
#include "wintypes.h"

namespace platform {

// The simulated phone's vibrator: on or off, with `vibrate` events when that changes.
class Vibrator {
public:
    static Vibrator& Instance();

    // Turns it on (again); with a duration it turns itself off that much later, unless it has
    // been started or stopped meanwhile. False when the time-out cannot be kept.
    bool Start(std::optional<PhoneMs> duration);
    void Stop();
    bool On() const;

private:
    struct Timeout;
    Vibrator() = default;
    static DWORD RunTimeout(LPVOID parameter);
    // Sets the state; logs a change. Not under the clock's lock.
    void Set(bool on, std::optional<std::uint64_t> onlyIfSerial);

    // Guarded by the clock's lock.
    bool on_ = false;
    std::uint64_t serial_ = 0;  // bumped by every start and stop
};

}  // namespace platform
