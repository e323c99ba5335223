#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/mm/wave_mixer.h"
#include "platform/mm/wave_sink.h"
#include "wintypes.h"

namespace platform {

// The phone's sound output: what plays, on the phone's clock, and the front ends that take
// it. Everything that makes a sound (wave streams, system sounds) places its samples here;
// the sinks attached take the mixed frames. Without a sink, sound plays to no one, on time.
class WaveOutput {
public:
    static WaveOutput& Instance();

    // The frame that plays at elapsed phone time `ms`, and the first whole millisecond at or
    // after a frame.
    static Frame FrameAt(PhoneMs ms);
    static PhoneMs MsAt(Frame frame);
    Frame NowFrame() const;

    struct Placed {
        WaveMixer::SourceId id = 0;
        Frame start = 0;
        Frame end = 0;  // kNoEnd for a loop
        // The phone time by which the last frame has played.
        PhoneMs endMs = 0;
    };
    // Plays `samples` (output format) from now, or from `notBefore` if that is later.
    Placed Play(std::shared_ptr<const Samples> samples, Frame notBefore = 0, bool loop = false);
    // Stops a source now.
    void Stop(WaveMixer::SourceId id);

    // The device volume value as set (low word: the level heard, 0-0xFFFF). Setting it
    // takes effect now and logs a `volume` event.
    DWORD Volume() const;
    void SetVolume(DWORD value);

    void Attach(WaveSink* sink);
    // Settles the sink up to now, then lets it go.
    void Detach(WaveSink* sink);
    // Mixes frames from `first` (see WaveMixer::Render).
    bool Render(Frame first, std::span<std::int16_t> out) const;

    // For tests: nothing plays, full volume, no sinks.
    void Reset();
    std::size_t SourceCount() const { return mixer_.SourceCount(); }

private:
    WaveOutput() = default;
    // Lets the sinks take everything before now. change_ held.
    void SettleLocked(Frame now);

    // Taken by every change (and by attaching and detaching), so that the sinks see the
    // changes in the order they happen and a settle never overlaps one.
    mutable std::mutex change_;
    std::vector<WaveSink*> sinks_;
    WaveMixer mixer_;
    DWORD volume_ = 0xFFFFFFFF;
};

}  // namespace platform
