#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// The one format the phone's sound is mixed in and handed to its front ends: 16-bit mono
// at kOutputRate frames a second. Frame 0 is the start of the phone's clock.
inline constexpr int kOutputRate = 22050;
using Frame = std::uint64_t;
inline constexpr Frame kNoEnd = std::numeric_limits<Frame>::max();
using Samples = std::vector<std::int16_t>;

// What plays when: sources, each a buffer of samples in the output format placed at a
// frame, and the volume from each frame on. Rendering any stretch of frames is a function of
// that schedule alone, so a sink may take a stretch whenever it likes, also well after it
// played. Safe to use from several threads.
class WaveMixer {
public:
    using SourceId = std::uint64_t;

    // Places `samples` from frame `start`; a looping source repeats them until stopped.
    // Returns the source's id (never 0).
    SourceId Add(Frame start, std::shared_ptr<const Samples> samples, bool loop = false);
    // Cuts a source off at `at`: nothing of it plays from there. Unknown ids are ignored.
    void Stop(SourceId id, Frame at);
    // The frame after the source's last one; kNoEnd while a loop plays, 0 for an unknown id.
    Frame EndOf(SourceId id) const;

    // The volume, 0 silent to 0xFFFF full, from frame `at` on (until a later change).
    void SetVolume(Frame at, std::uint16_t level);
    std::uint16_t VolumeAt(Frame at) const;

    // Mixes the frames from `first` into `out`; returns false when all of them are silence
    // because nothing plays there.
    bool Render(Frame first, std::span<std::int16_t> out) const;

    // Forgets what ends before `frame`: sources that have played out, volume changes that a
    // later one has replaced. Renders of frames before it are silence afterwards.
    void Forget(Frame frame);
    std::size_t SourceCount() const;
    // Back to nothing playing at full volume.
    void Clear();

private:
    struct Source {
        Frame start = 0;
        Frame end = 0;  // one past the last frame that plays
        std::shared_ptr<const Samples> samples;
        bool loop = false;
    };

    mutable std::mutex lock_;
    std::map<SourceId, Source> sources_;
    std::map<Frame, std::uint16_t> volume_ = {{0, 0xFFFF}};
    SourceId nextId_ = 1;
};

}  // namespace platform
