/*
 * Reads a sound file into a string, lets libsndfile decode it through callbacks over that string,
 * and passes the 16-bit frames to ConvertToOutput. The callbacks share one Memory, whose position
 * carries over from call to call. It and the string must outlive the open handle, which is closed
 * before the conversion starts.
 */
#include "platform/mm/sound_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mm/pcm_converter.h"
#include "platform/mm/sndfile_on_demand.h"

namespace platform {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

struct Memory {
    const std::string* bytes = nullptr;
    // Stays within 0 and the size: Seek clamps it and Read advances by no more than what is left.
    sf_count_t position = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? size : 0;
    // A seek beyond either end stops there: in 100 bytes, -120 from the end gives 0.
    m->position = std::clamp<sf_count_t>(base + offset, 0, size);
    return m->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    // At position 90 of 100 a request for 16 bytes yields 10, and the next one 0, which tells the
    // library the data has ended.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->position);
    std::memcpy(out, m->bytes->data() + m->position, static_cast<std::size_t>(n));
    m->position += n;
    return n;
}

// The table of callbacks has a slot for writing, but the file is opened with SFM_READ.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<Memory*>(user)->position; }

}  // namespace

std::optional<Samples> LoadSoundFile(const std::filesystem::path& hostFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(hostFile, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(hostFile, ec);
    // Checked before the string is allocated, so the file's size cannot demand more than
    // kMaxFileBytes.
    if (ec || size == 0 || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(hostFile, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fails too when the file has become shorter since its size was taken.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;

    const sndfile_on_demand::Library* sndfile = sndfile_on_demand::Load();
    if (sndfile == nullptr) return std::nullopt;
    Memory memory{&bytes, 0};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* file = sndfile->openVirtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr) return std::nullopt;
    PcmFormat format;
    format.encoding = PcmFormat::Encoding::Signed16;
    format.channels = info.channels;
    format.rate = info.samplerate;
    std::vector<std::int16_t> pcm;
    // The header's channel count sizes the chunk below, so it has to be in range first.
    if (format.Playable()) {
        // No more frames than the file's bytes could hold, whatever its header says.
        const auto limit = static_cast<sf_count_t>(kMaxFileBytes);
        // The library counts in frames, so the buffer needs 4096 samples for each channel, 8192
        // for stereo.
        std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(format.channels));
        sf_count_t frames = 0;
        for (;;) {
            const sf_count_t got = sndfile->readfShort(file, chunk.data(), 4096);
            if (got <= 0) break;
            pcm.insert(pcm.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(got * format.channels));
            frames += got;
            // Tested after each append; with full chunks the loop ends after 2048 of them, at
            // 8388608 frames.
            if (frames >= limit) break;
        }
    }
    // Comes before the format is tested again, so the handle is released for unplayable files as
    // well.
    sndfile->close(file);
    if (!format.Playable() || pcm.empty()) return std::nullopt;
    return ConvertToOutput(pcm.data(), pcm.size() * sizeof(std::int16_t), format);
}

}  // namespace platform
