/*
 * Decodes interleaved PCM to floats, averages the channels of each frame and rounds the result to
 * 16-bit samples, resampling in between when the rate is not kOutputRate. ConvertToOutput asks
 * Playable before it uses FrameBytes as a divisor, since a format with no channels would make that
 * zero. Input already in the output format is copied without going through floats. The resampling
 * path alone needs libsamplerate, so the other paths work even when it cannot be loaded.
 */
#include "platform/mm/pcm_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/mm/samplerate_on_demand.h"

namespace platform {

std::size_t PcmFormat::FrameBytes() const {
    const std::size_t sample = encoding == Encoding::Unsigned8  ? 1
                               : encoding == Encoding::Signed16 ? 2
                                                                : 4;
    return sample * static_cast<std::size_t>(channels);
}

bool PcmFormat::Playable() const {
    return channels >= 1 && channels <= 8 && rate >= 1000 && rate <= 192000;
}

namespace {

// One sample as -1..1.
float SampleAt(const std::uint8_t* at, PcmFormat::Encoding encoding) {
    switch (encoding) {
        case PcmFormat::Encoding::Unsigned8:
            // Unsigned samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives about
            // 0.992.
            return (static_cast<float>(*at) - 128.0f) / 128.0f;
        case PcmFormat::Encoding::Signed16: {
            std::int16_t value = 0;
            // Copied bytewise because the caller's buffer need not be aligned for the sample type.
            std::memcpy(&value, at, sizeof value);
            return static_cast<float>(value) / 32768.0f;
        }
        case PcmFormat::Encoding::Float32: {
            float value = 0;
            std::memcpy(&value, at, sizeof value);
            // NaN and infinities become silence here; clamp would let a NaN through, into the
            // channel sum and the resampler.
            return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        }
    }
    return 0.0f;
}

// The inverse of SampleAt for 16 bits: a 16-bit sample comes back as it was.
std::int16_t ToSample(float value) {
    const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * 32768.0f);
    // Full scale 1.0 becomes 32768, one more than 16 bits hold, so it is cut to 32767; -1.0 fits
    // as -32768.
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

std::optional<Samples> ConvertToOutput(const void* data, std::size_t bytes,
                                       const PcmFormat& format) {
    if (!format.Playable() || (data == nullptr && bytes > 0)) return std::nullopt;
    const std::size_t frameBytes = format.FrameBytes();
    // Integer division drops the part frame: 10 bytes of 16-bit stereo make 2 frames.
    const std::size_t frames = bytes / frameBytes;
    const auto* in = static_cast<const std::uint8_t*>(data);
    if (format.encoding == PcmFormat::Encoding::Signed16 && format.channels == 1 &&
        format.rate == kOutputRate) {
        Samples same(frames);
        if (frames > 0) std::memcpy(same.data(), in, frames * sizeof(std::int16_t));
        return same;
    }
    const std::size_t sampleBytes = frameBytes / static_cast<std::size_t>(format.channels);

    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < format.channels; ++c) {
            sum += SampleAt(in + f * frameBytes + static_cast<std::size_t>(c) * sampleBytes,
                            format.encoding);
        }
        // Dividing by the channel count keeps the mean within -1..1 however many channels are loud
        // at once.
        mono[f] = sum / static_cast<float>(format.channels);
    }

    Samples out;
    // Empty input of any playable rate ends here as empty samples, not nullopt, without loading
    // the library.
    if (format.rate == kOutputRate || frames == 0) {
        out.resize(frames);
        std::transform(mono.begin(), mono.end(), out.begin(), ToSample);
        return out;
    }
    const SamplerateLibrary* samplerate = SamplerateLibrary::Load();
    if (samplerate == nullptr) return std::nullopt;
    const double ratio = static_cast<double>(kOutputRate) / format.rate;
    // At 44100 the ratio is 0.5, so 1001 frames want 501; the 16 spare frames below leave room if
    // the library's count differs slightly.
    const auto wanted = static_cast<std::size_t>(std::llround(static_cast<double>(frames) * ratio));
    std::vector<float> converted(wanted + 16);
    SRC_DATA job{};
    job.data_in = mono.data();
    job.input_frames = static_cast<long>(frames);
    job.data_out = converted.data();
    job.output_frames = static_cast<long>(converted.size());
    job.src_ratio = ratio;
    if (samplerate->simple(&job, SRC_SINC_FASTEST, 1) != 0) return std::nullopt;
    // The count the library reports, not the estimate, sets the length, so no unused tail is
    // played.
    const auto produced = static_cast<std::size_t>(job.output_frames_gen);
    out.resize(produced);
    std::transform(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(produced),
                   out.begin(), ToSample);
    return out;
}

}  // namespace platform
