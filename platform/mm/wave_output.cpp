/*
 * Puts sounds, stops and volume changes on the mixer's schedule at the current frame of the
 * phone's clock. Before each of these, the sinks are settled up to that frame, so they take what
 * came earlier under the old schedule. change_ is held throughout, including during Settled(): a
 * sink may call Render from there, but a call that takes change_ would deadlock.
 */
#include "platform/mm/wave_output.h"

#include <algorithm>

#include "platform/hardware/event_log.h"

namespace platform {

namespace {

// How long a source that has played out is kept for sinks that play behind the clock (the
// sound card's buffer).
constexpr Frame kRetainFrames = kOutputRate;

}  // namespace

WaveOutput& WaveOutput::Instance() {
    static WaveOutput output;
    return output;
}

// Rounds down while MsAt rounds up: 10 ms is frame 220, frame 220 gives 10 ms again, and frame 221
// gives 11.
Frame WaveOutput::FrameAt(PhoneMs ms) { return ms * kOutputRate / 1000; }

PhoneMs WaveOutput::MsAt(Frame frame) {
    return (frame * 1000 + static_cast<Frame>(kOutputRate) - 1) / kOutputRate;
}

Frame WaveOutput::NowFrame() const { return FrameAt(Clock::Instance().Now()); }

void WaveOutput::SettleLocked(Frame now) {
    for (WaveSink* sink : sinks_) sink->Settled(now);
    // At frame 50000, sources that ended before 27950 go. The test keeps the unsigned difference
    // from wrapping in the first second.
    mixer_.Forget(now > kRetainFrames ? now - kRetainFrames : 0);
}

WaveOutput::Placed WaveOutput::Play(std::shared_ptr<const Samples> samples, Frame notBefore,
                                    bool loop) {
    std::lock_guard guard(change_);
    const Frame now = NowFrame();
    SettleLocked(now);
    Placed placed;
    placed.start = std::max(now, notBefore);
    placed.id = mixer_.Add(placed.start, std::move(samples), loop);
    placed.end = mixer_.EndOf(placed.id);
    // A loop reports 0, as kNoEnd would overflow in MsAt; callers must tell loops by `end` or
    // their own flag.
    placed.endMs = placed.end == kNoEnd ? 0 : MsAt(placed.end);
    return placed;
}

void WaveOutput::Stop(WaveMixer::SourceId id) {
    std::lock_guard guard(change_);
    const Frame now = NowFrame();
    SettleLocked(now);
    mixer_.Stop(id, now);
}

DWORD WaveOutput::Volume() const {
    std::lock_guard guard(change_);
    return volume_;
}

void WaveOutput::SetVolume(DWORD value) {
    {
        std::lock_guard guard(change_);
        const Frame now = NowFrame();
        SettleLocked(now);
        volume_ = value;
        mixer_.SetVolume(now, static_cast<std::uint16_t>(value & 0xFFFF));
    }
    nlohmann::ordered_json fields;
    fields["value"] = value;
    LogEvent("volume", fields);
}

// Sinks are not owned, so one must be detached before it is destroyed. Attaching twice has no
// further effect.
void WaveOutput::Attach(WaveSink* sink) {
    std::lock_guard guard(change_);
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void WaveOutput::Detach(WaveSink* sink) {
    std::lock_guard guard(change_);
    const auto it = std::find(sinks_.begin(), sinks_.end(), sink);
    if (it == sinks_.end()) return;
    sinks_.erase(it);
    sink->Settled(NowFrame());
}

bool WaveOutput::Render(Frame first, std::span<std::int16_t> out) const {
    return mixer_.Render(first, out);
}

// Drops the sinks without settling them.
void WaveOutput::Reset() {
    std::lock_guard guard(change_);
    sinks_.clear();
    mixer_.Clear();
    volume_ = 0xFFFFFFFF;
}

}  // namespace platform
