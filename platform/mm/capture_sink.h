#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/mm/wave_sink.h"

namespace platform {

// The capture file: everything the phone plays, as a WAV file (16-bit mono PCM at
// kOutputRate) on the phone's clock. Silence stands where nothing plays, so the sample at
// position n played at elapsed phone time n / kOutputRate seconds. It is rendered from the
// schedule as the clock passes each change, so in virtual time a day of sound takes no day
// to write. The header is kept true after every write: the file is whole at any moment.
// A WAV file holds at most 4 GiB; past that (27 hours) nothing more is written.
class CaptureSink : public WaveSink {
public:
    // Null with `error` set ("FILE: why") when the file cannot be written.
    static std::unique_ptr<CaptureSink> Create(const std::filesystem::path& file,
                                               std::string& error);
    ~CaptureSink() override;
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    void Settled(Frame frame) override;
    // Frames written so far.
    Frame written() const { return cursor_; }

private:
    explicit CaptureSink(int fd) : fd_(fd) {}
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    void UpdateHeader();

    int fd_ = -1;
    Frame cursor_ = 0;
    bool failed_ = false;
};

}  // namespace platform
