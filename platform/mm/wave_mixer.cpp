/*
 * Holds a schedule of sources and volume changes by frame, and computes the output for any stretch
 * of it on request. Rendering sums the sources that overlap the stretch, then applies the volume
 * and clamps to 16 bits. One mutex guards both maps, and volume_ keeps at least one entry, which
 * the lookups rely on when they step back from upper_bound.
 */
#include "platform/mm/wave_mixer.h"

#include <algorithm>

namespace platform {

WaveMixer::SourceId WaveMixer::Add(Frame start, std::shared_ptr<const Samples> samples, bool loop) {
    std::lock_guard guard(lock_);
    const SourceId id = nextId_++;
    Source source;
    source.start = start;
    // An empty loop is placed as a plain source, since Render would otherwise take an index modulo
    // 0.
    source.loop = loop && samples != nullptr && !samples->empty();
    // Null or empty samples give end == start, a source that Render skips before it touches the
    // pointer. The size has to be read before the move below.
    source.end = source.loop ? kNoEnd : start + (samples != nullptr ? samples->size() : 0);
    source.samples = std::move(samples);
    sources_.emplace(id, std::move(source));
    return id;
}

void WaveMixer::Stop(SourceId id, Frame at) {
    std::lock_guard guard(lock_);
    const auto it = sources_.find(id);
    if (it == sources_.end()) return;
    // For a source from 100 to 500, stopping at 300 ends it there, at 50 leaves it empty, and at
    // 900 changes nothing. A stop never lengthens a source.
    it->second.end = std::clamp(at, it->second.start, it->second.end);
}

Frame WaveMixer::EndOf(SourceId id) const {
    std::lock_guard guard(lock_);
    const auto it = sources_.find(id);
    return it == sources_.end() ? 0 : it->second.end;
}

void WaveMixer::SetVolume(Frame at, std::uint16_t level) {
    std::lock_guard guard(lock_);
    // A change replaces every one planned from the same frame on.
    volume_.erase(volume_.lower_bound(at), volume_.end());
    volume_[at] = level;
}

std::uint16_t WaveMixer::VolumeAt(Frame at) const {
    std::lock_guard guard(lock_);
    auto it = volume_.upper_bound(at);
    if (it != volume_.begin()) --it;
    return it->second;
}

bool WaveMixer::Render(Frame first, std::span<std::int16_t> out) const {
    std::lock_guard guard(lock_);
    const Frame last = first + out.size();
    std::vector<std::int32_t> sum;
    for (const auto& [id, source] : sources_) {
        const Frame from = std::max(first, source.start);
        const Frame to = std::min(last, source.end);
        if (from >= to) continue;
        if (sum.empty()) sum.assign(out.size(), 0);
        const Samples& samples = *source.samples;
        const std::size_t length = samples.size();
        std::size_t index = static_cast<std::size_t>(from - source.start);
        // A loop of 50 samples started at frame 100 and rendered from 230 begins at 130 % 50 = 30.
        if (source.loop) index %= length;
        for (Frame f = from; f < to; ++f) {
            sum[static_cast<std::size_t>(f - first)] += samples[index];
            if (++index == length) index = 0;
        }
    }
    if (sum.empty()) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return false;
    }
    // The volume in force at each frame: the last change at or before it.
    auto change = volume_.upper_bound(first);
    if (change != volume_.begin()) --change;
    for (Frame f = first; f < last;) {
        const std::int64_t level = change->second;
        const auto next = std::next(change);
        const Frame until = next == volume_.end() ? last : std::min(last, next->first);
        for (; f < until; ++f) {
            const std::size_t i = static_cast<std::size_t>(f - first);
            // The added half of the divisor, with the sum's sign, rounds to nearest: 3 at level
            // 32768 gives 131071 / 65535 = 2, and -3 gives -2.
            const std::int64_t scaled = (sum[i] * level + (sum[i] >= 0 ? 32767 : -32767)) / 65535;
            // Clamped after scaling, so two sources of 30000 clip to 32767 at full volume but come
            // out as 30000 at level 32768.
            out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, -32768, 32767));
        }
        if (next != volume_.end() && next->first <= f) change = next;
    }
    return true;
}

void WaveMixer::Forget(Frame frame) {
    std::lock_guard guard(lock_);
    // A loop's end is kNoEnd, so it stays until it has been stopped.
    std::erase_if(sources_, [frame](const auto& entry) { return entry.second.end < frame; });
    // Keep the change in force at `frame` and every later one.
    auto inForce = volume_.upper_bound(frame);
    if (inForce != volume_.begin()) --inForce;
    volume_.erase(volume_.begin(), inForce);
}

std::size_t WaveMixer::SourceCount() const {
    std::lock_guard guard(lock_);
    return sources_.size();
}

void WaveMixer::Clear() {
    std::lock_guard guard(lock_);
    sources_.clear();
    // nextId_ carries on, so an id from before cannot match a new source.
    volume_ = {{0, 0xFFFF}};
}

}  // namespace platform
