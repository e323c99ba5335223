#include "audiodll/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace audiodll {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Mpg123 = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A handle that prints nothing and gives 16-bit samples at any rate it decodes.
Mpg123 OpenQuietDecoder() {
    static std::once_flag initialised;
    static bool usable = false;
    std::call_once(initialised, [] { usable = mpg123_init() == MPG123_OK; });
    if (!usable) return nullptr;
    int error = MPG123_OK;
    Mpg123 handle(mpg123_new(nullptr, &error));
    if (handle == nullptr) return nullptr;
    if (mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0) !=
            MPG123_OK ||
        mpg123_format_none(handle.get()) != MPG123_OK) {
        return nullptr;
    }
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK) return nullptr;
    return handle;
}

}  // namespace

std::optional<DecodedAudio> DecodeMpegAudio(std::span<const std::uint8_t> bytes) {
    Mpg123 decoder = OpenQuietDecoder();
    if (decoder == nullptr) return std::nullopt;
    DecodedAudio audio;
    std::size_t maxSamples = 0;
    // The file goes in a piece at a time, and only when the decoder asks for more, so that
    // it holds little of the file at once.
    constexpr std::size_t kFeedBytes = 16 * 1024;
    std::size_t fed = 0;
    bool needMore = true;
    int idle = 0;  // calls in a row that neither took input nor gave output
    std::vector<std::int16_t> chunk(32 * 1024);
    while (idle < 64) {
        std::size_t give = 0;
        const unsigned char* in = nullptr;
        if (needMore) {
            if (fed >= bytes.size()) break;
            give = std::min(kFeedBytes, bytes.size() - fed);
            in = bytes.data() + fed;
            fed += give;
        }
        std::size_t done = 0;
        int rc =
            mpg123_decode(decoder.get(), in, give, reinterpret_cast<unsigned char*>(chunk.data()),
                          chunk.size() * sizeof(std::int16_t), &done);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK) break;
            // A stream whose format changes part-way keeps the part before the change.
            if (audio.rate != 0 && (audio.rate != rate || audio.channels != channels)) break;
            if (encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2) break;
            audio.rate = static_cast<int>(rate);
            audio.channels = channels;
            const std::size_t perChannel = static_cast<std::size_t>(rate) * kMaxSeconds;
            maxSamples = std::min(perChannel * static_cast<std::size_t>(channels), kMaxSamples);
            rc = MPG123_OK;
        }
        if (done > 0 && audio.rate != 0) {
            const std::size_t n =
                std::min(done / sizeof(std::int16_t), maxSamples - audio.samples.size());
            audio.samples.insert(audio.samples.end(), chunk.begin(),
                                 chunk.begin() + static_cast<std::ptrdiff_t>(n));
            if (audio.samples.size() >= maxSamples) break;
        }
        if (rc != MPG123_OK && rc != MPG123_NEED_MORE) break;
        needMore = rc == MPG123_NEED_MORE;
        idle = give == 0 && done == 0 ? idle + 1 : 0;
    }
    // Whole frames only: a last frame cut between its channels is dropped.
    if (audio.channels > 0) {
        const std::size_t channels = static_cast<std::size_t>(audio.channels);
        audio.samples.resize(audio.samples.size() / channels * channels);
    }
    if (audio.samples.empty()) return std::nullopt;
    return audio;
}

}  // namespace audiodll
