#pragma once

#include <cstdint>
#include <string_view>

#include "platform/kernel/clock.h"
#include "platform/mm/wave_mixer.h"

namespace platform {

// The system sound of PlaySoundW: one at a time; a new one, or a stop, ends the one before.
class SystemSound {
public:
    static SystemSound& Instance();

    struct Request {
        bool async = false;
        bool loop = false;    // only with async
        bool noStop = false;  // fail rather than end a sound that plays
        bool noDefault = false;
    };
    // Plays the file at the full phone path `phonePath`, or the default sound when it cannot
    // be played. Without `async` it returns once the sound has ended or another has stopped
    // it. False when nothing is played.
    bool Play(std::u16string_view phonePath, const Request& request);
    void Stop();
    // Whether a sound plays now.
    bool Playing() const;

private:
    SystemSound() = default;
    // Ends the current sound. Clock's lock held.
    WaveMixer::SourceId TakeCurrentLocked();

    // Guarded by the clock's lock.
    WaveMixer::SourceId current_ = 0;
    bool looping_ = false;
    PhoneMs endMs_ = 0;
    std::uint64_t serial_ = 0;  // bumped by every start and stop
};

}  // namespace platform
