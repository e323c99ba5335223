#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/mm/wave_mixer.h"

namespace platform {

// A stream's PCM format, as a wave stream or a sound file gives it.
struct PcmFormat {
    enum class Encoding { Unsigned8, Signed16, Float32 };
    Encoding encoding = Encoding::Signed16;
    int channels = 1;
    int rate = kOutputRate;

    std::size_t FrameBytes() const;
    // Formats the phone can play: 1-8 channels at 1000-192000 frames a second.
    bool Playable() const;
};

// Turns interleaved PCM into the output format: the channels averaged to mono, then the
// rate converted (band-limited, so a 44.1 kHz file does not alias). A trailing part frame
// is dropped. Nullopt when the format cannot be played or the conversion fails.
std::optional<Samples> ConvertToOutput(const void* data, std::size_t bytes,
                                       const PcmFormat& format);

}  // namespace platform
