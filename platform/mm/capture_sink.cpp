/*
 * Writes what WaveOutput renders into a WAV file that grows with the phone's clock. Create opens
 * the file and writes a header for no samples; Settled then renders from cursor_ up to the given
 * frame in chunks, sets the file's length and rewrites the header. cursor_ is both the next frame
 * to render and the length of the data, so file offsets follow from it. A failed write sets
 * failed_, after which Settled does nothing more.
 */
#include "platform/mm/capture_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/mm/wave_output.h"

namespace platform {

namespace {

static_assert(std::endian::native == std::endian::little, "WAV data is little-endian");

// The 8 subtracted for the RIFF size are the RIFF tag and the size field itself, which that size
// does not count: 1000 data bytes give 1036.
constexpr std::size_t kHeaderSize = 44;
// The RIFF sizes are 32 bits.
constexpr Frame kMaxFrames = (0xFFFFFFFFull - (kHeaderSize - 8)) / 2;
constexpr std::size_t kChunkFrames = 65536;

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

std::array<std::uint8_t, kHeaderSize> Header(std::uint32_t dataBytes) {
    std::array<std::uint8_t, kHeaderSize> h{};
    std::memcpy(h.data(), "RIFF", 4);
    Put32(h.data() + 4, dataBytes + static_cast<std::uint32_t>(kHeaderSize - 8));
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h.data() + 16, 16);
    Put16(h.data() + 20, 1);  // PCM
    Put16(h.data() + 22, 1);  // mono
    Put32(h.data() + 24, kOutputRate);
    Put32(h.data() + 28, kOutputRate * 2);
    Put16(h.data() + 32, 2);
    Put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h.data() + 40, dataBytes);
    return h;
}

}  // namespace

std::unique_ptr<CaptureSink> CaptureSink::Create(const std::filesystem::path& file,
                                                 std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The sink owns fd from here on, so the failure return below closes it through the destructor,
    // after errno has been read.
    std::unique_ptr<CaptureSink> sink(new CaptureSink(fd));
    const auto header = Header(0);
    if (!sink->WriteAt(0, header.data(), header.size())) {
        error = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return sink;
}

CaptureSink::~CaptureSink() {
    if (fd_ >= 0) ::close(fd_);
}

// pwrite may take fewer bytes than it was given, so the rest is tried again from where it stopped.
// A result of 0 counts as failure, or the loop could spin for ever.
bool CaptureSink::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t put = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            failed_ = true;
            return false;
        }
        bytes += put;
        offset += static_cast<std::uint64_t>(put);
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

void CaptureSink::UpdateHeader() {
    // The cast loses nothing, because Settled keeps cursor_ at or below kMaxFrames.
    const auto header = Header(static_cast<std::uint32_t>(cursor_ * 2));
    if (::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        failed_ = true;
}

void CaptureSink::Settled(Frame frame) {
    frame = std::min(frame, kMaxFrames);
    if (failed_ || frame <= cursor_) return;
    std::vector<std::int16_t> chunk(kChunkFrames);
    while (cursor_ < frame) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<Frame>(frame - cursor_, kChunkFrames));
        const std::span<std::int16_t> part(chunk.data(), count);
        // Silence is left as a hole in the file, which reads as zeros: an hour of nothing
        // costs no writing.
        if (WaveOutput::Instance().Render(cursor_, part) &&
            !WriteAt(kHeaderSize + cursor_ * 2, part.data(), count * sizeof(std::int16_t))) {
            // The cursor stays at the start of the chunk that failed, so the truncation below cuts
            // off whatever part of it was written.
            break;
        }
        cursor_ += count;
    }
    // Silence at the end was never written, so the file may still be too short; it is extended
    // before the header claims the new length.
    if (::ftruncate(fd_, static_cast<off_t>(kHeaderSize + cursor_ * 2)) != 0) failed_ = true;
    UpdateHeader();
}

}  // namespace platform
