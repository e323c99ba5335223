#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mm/wave_mixer.h"
#include "testing/virtual_clock.h"

namespace sound_test {

// The bytes of a PCM WAV file of `frames` frames, every sample `value` (8-bit files take it
// as the unsigned byte).
std::string WavBytes(int rate, int channels, int bits, std::size_t frames, int value);
// A WAV file whose samples are given, 16-bit mono at `rate`.
std::string WavOf(int rate, const std::vector<std::int16_t>& samples);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// The samples of a capture file, after checking that its header describes the file.
std::vector<std::int16_t> ReadCapture(const std::filesystem::path& file);

// The lines of an event log of this test, as JSON objects without their time.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    // Events of kind `ev` so far, each with its fields and "ms" (elapsed phone time when it
    // was logged, from the `t` of the log).
    std::vector<std::string> Lines(const std::string& ev) const;

private:
    std::filesystem::path file_;
};

// Virtual time from 08:00:00, the sound output empty at full volume, and a check that no
// wave stream outlives the test.
class SoundTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace sound_test
