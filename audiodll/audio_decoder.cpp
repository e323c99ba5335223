#include "audiodll/audio_decoder.h"

#include "audiodll/mp3_decoder.h"
#include "platform/mm/sndfile_on_demand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace audiodll {

namespace {

// libsndfile reads the file through these, from memory.
struct Memory {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
    sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

sf_count_t Length(void* user) { return static_cast<Memory*>(user)->size(); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->size() : 0;
    // Bounding the offset before the addition keeps the sum from overflowing. In a 100-byte file,
    // -10 from SEEK_END lands at 90, while +10 from there gives -1 and leaves the position alone.
    if (offset > m->size() || offset < -m->size()) return -1;
    const sf_count_t target = base + offset;
    if (target < 0 || target > m->size()) return -1;
    m->position = target;
    return m->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    // Seek keeps the position within the file, so the upper bound is never negative. With 10 bytes
    // left, a request for 4096 copies 10; at the end it copies none.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size() - m->position);
    if (n > 0) {
        std::memcpy(out, m->bytes.data() + m->position, static_cast<std::size_t>(n));
    }
    m->position += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

bool KnownContainer(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
            return true;
        default:
            return false;
    }
}

// Floating-point samples run from -1 to 1 (full scale). libsndfile reads them as 16-bit
// either unscaled, every sample rounding to 0 or 1 (silence), or scaled to the file's own
// peak (every file at full volume): neither is the file's loudness.
bool IsFloatingPoint(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

// Reads up to `frames` frames of `channels` floating-point samples into `out` at full scale
// 32767, clipping what lies beyond it (a NaN is silence). The frames read, as sf_readf_short.
sf_count_t ReadFloatingPoint(const sndfile_on_demand::Library& sndfile, SNDFILE* file,
                             std::vector<double>& real, std::vector<std::int16_t>& out,
                             std::size_t frames, std::size_t channels) {
    const sf_count_t got = sndfile.readfDouble(file, real.data(), static_cast<sf_count_t>(frames));
    const std::size_t samples = got > 0 ? static_cast<std::size_t>(got) * channels : 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const double value = std::isnan(real[i]) ? 0.0 : std::clamp(real[i], -1.0, 1.0);
        out[i] = static_cast<std::int16_t>(std::lrint(value * 32767.0));
    }
    return got;
}

// A RIFF or RF64 file is a WAV file, whatever it holds.
bool IsWaveFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    const std::string_view magic(reinterpret_cast<const char*>(bytes.data()), 4);
    return magic == "RIFF" || magic == "RIFX" || magic == "RF64" || magic == "BW64";
}

// MPEG audio begins with a frame's sync word (eleven bits set), or with an ID3v2 tag that
// such a frame follows. Anything else (an AIFF, FLAC or Ogg file given an .mp3 name, or
// junk) is no sound of ours: libmpg123 would search it for something that looks like a
// frame and might play noise.
bool IsMpegAudio(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag's size is four 7-bit bytes, without its header and its footer.
        std::size_t size = 0;
        for (std::size_t i = 6; i < 10; ++i) size = (size << 7) | (bytes[i] & 0x7Fu);
        const bool footer = (bytes[5] & 0x10u) != 0;
        at = 10 + size + (footer ? 10 : 0);
        while (at < bytes.size() && bytes[at] == 0) ++at;  // the tag's padding
    }
    return at + 1 < bytes.size() && bytes[at] == 0xFF && (bytes[at + 1] & 0xE0u) == 0xE0u;
}

class SoundFile {
public:
    SoundFile(Memory& memory, SF_INFO& info) {
        SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
        if (sndfile_ != nullptr) file_ = sndfile_->openVirtual(&io, SFM_READ, &info, &memory);
    }
    ~SoundFile() {
        if (file_ != nullptr) sndfile_->close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return file_; }
    // Whoever holds an open file has the library loaded.
    const sndfile_on_demand::Library& library() const { return *sndfile_; }

private:
    const sndfile_on_demand::Library* sndfile_ = sndfile_on_demand::Load();
    SNDFILE* file_ = nullptr;
};

std::optional<DecodedAudio> DecodeWaveAudio(std::span<const std::uint8_t> bytes) {
    Memory memory{bytes, 0};
    SF_INFO info{};
    SoundFile file(memory, info);
    if (file.get() == nullptr) return std::nullopt;
    if (!KnownContainer(info.format) || info.channels < 1 || info.channels > 8 ||
        info.samplerate < 1000 || info.samplerate > 192000) {
        return std::nullopt;
    }
    DecodedAudio audio;
    audio.channels = info.channels;
    audio.rate = info.samplerate;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const std::size_t maxFrames =
        std::min(static_cast<std::size_t>(info.samplerate) * kMaxSeconds, kMaxSamples / channels);
    // The header's frame count is only a hint (and may be a lie): read until the data ends.
    constexpr std::size_t kChunkFrames = 4096;
    std::vector<std::int16_t> chunk(kChunkFrames * channels);
    std::vector<double> real(IsFloatingPoint(info.format) ? chunk.size() : 0);
    while (audio.frames() < maxFrames) {
        const std::size_t want = std::min(kChunkFrames, maxFrames - audio.frames());
        const sf_count_t got =
            real.empty()
                ? file.library().readfShort(file.get(), chunk.data(), static_cast<sf_count_t>(want))
                : ReadFloatingPoint(file.library(), file.get(), real, chunk, want, channels);
        if (got <= 0) break;
        audio.samples.insert(
            audio.samples.end(), chunk.begin(),
            chunk.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(got) * channels));
    }
    if (audio.samples.empty()) return std::nullopt;
    return audio;
}

}  // namespace

std::optional<DecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxFileBytes) return std::nullopt;
    if (IsWaveFile(bytes)) return DecodeWaveAudio(bytes);
    if (IsMpegAudio(bytes)) return DecodeMpegAudio(bytes);
    return std::nullopt;
}

}  // namespace audiodll
