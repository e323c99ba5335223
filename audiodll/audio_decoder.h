#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace audiodll {

// A decoded sound file: interleaved 16-bit samples.
struct DecodedAudio {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// The largest file read, and the longest sound kept (in frames and in samples in all):
// a recording, a ring or a song, not an audio book.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr int kMaxSeconds = 15 * 60;
inline constexpr std::size_t kMaxSamples = 32u << 20;

// Decodes, from memory, a WAV file (a RIFF or RF64 file, in any encoding libsndfile reads,
// floating-point samples at their true loudness) with libsndfile, or MPEG audio (a file
// that begins with a frame or an ID3v2 tag) with libmpg123 (mp3_decoder.h). What the
// file's header claims is checked before it is used: 1-8 channels, 1000-192000 frames a
// second; the samples kept stop at the limits above. Nullopt for anything else, or a file
// without a single frame.
std::optional<DecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes);

}  // namespace audiodll
