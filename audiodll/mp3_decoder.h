#pragma once

#include <optional>
#include <span>

#include "audiodll/audio_decoder.h"

namespace audiodll {

// Decodes an MPEG audio file (layer 1, 2 or 3, with or without ID3 tags) held in memory with
// libmpg123, quietly: a damaged file is the library's to refuse, never the host's to hear of
// on its stderr. The output is 16-bit at the stream's own rate and channels; decoding stops
// at the limits of DecodeAudio or where the stream's format changes. Nullopt for a stream
// without a single frame.
std::optional<DecodedAudio> DecodeMpegAudio(std::span<const std::uint8_t> bytes);

}  // namespace audiodll
