/*
 * Builds WAV files in memory, reads capture files back while checking their headers, and turns a
 * log of events into lines that can be compared as text. Put and Get are the two sides of one
 * little-endian layout, and Header writes the same 44-byte form that ReadCapture expects. An
 * EventRecorder must exist before the events it is to see, because its constructor opens the
 * shared log. SoundTest resets the shared wave output before and after a test, so that no sound
 * carries over.
 */
#include "sound_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/hardware/event_log.h"
#include "platform/mm/wave_out_table.h"
#include "platform/mm/wave_output.h"

namespace sound_test {

namespace {

// Appends the low bytes of the value, lowest first: 0x1234 in two bytes becomes 34 12. Higher bits
// are dropped, so a negative sample cast to unsigned keeps its two's complement form.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
    // bytes.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(
                     static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

std::string Header(int rate, int channels, int bits, std::uint32_t dataBytes) {
    std::string h = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file, so a 44-byte header counts as 36.
    Put(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    Put(h, 16, 4);
    Put(h, 1, 2);
    Put(h, static_cast<std::uint32_t>(channels), 2);
    Put(h, static_cast<std::uint32_t>(rate), 4);
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    const auto block = static_cast<std::uint32_t>(channels * bits / 8);
    Put(h, static_cast<std::uint32_t>(rate) * block, 4);
    Put(h, block, 2);
    Put(h, static_cast<std::uint32_t>(bits), 2);
    h += "data";
    Put(h, dataBytes, 4);
    return h;
}

}  // namespace

std::string WavBytes(int rate, int channels, int bits, std::size_t frames, int value) {
    const std::size_t samples = frames * static_cast<std::size_t>(channels);
    std::string data;
    for (std::size_t i = 0; i < samples; ++i) {
        Put(data, static_cast<std::uint32_t>(value), bits / 8);
    }
    return Header(rate, channels, bits, static_cast<std::uint32_t>(data.size())) + data;
}

std::string WavOf(int rate, const std::vector<std::int16_t>& samples) {
    std::string data;
    for (std::int16_t s : samples) Put(data, static_cast<std::uint16_t>(s), 2);
    return Header(rate, 1, 16, static_cast<std::uint32_t>(data.size())) + data;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

std::vector<std::int16_t> ReadCapture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the size. A file that did not open gives
    // -1, which becomes an empty string here and fails the length check below.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT_GE does not leave the function, so this return keeps the header fields from being
    // read past the end.
    if (bytes.size() < 44) return {};
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Get(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Get(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(Get(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(Get(bytes, 24, 4), static_cast<std::uint32_t>(platform::kOutputRate));
    EXPECT_EQ(Get(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Get(bytes, 40, 4), bytes.size() - 44);
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

EventRecorder::EventRecorder() {
    file_ = std::filesystem::temp_directory_path() /
            ("orlivan-events-" + std::to_string(::getpid()) + ".jsonl");
    // A leftover file of the same name is removed so that the log starts empty; the process id
    // keeps parallel test processes apart.
    std::filesystem::remove(file_);
    platform::EventLog::Instance().Open(file_.string());
}

EventRecorder::~EventRecorder() {
    platform::EventLog::Instance().Close();
    std::filesystem::remove(file_);
}

std::vector<std::string> EventRecorder::Lines(const std::string& ev) const {
    std::ifstream in(file_);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        auto json = nlohmann::ordered_json::parse(line);
        if (json["ev"] != ev) continue;
        // "2007-05-10T08:00:01.500" from the virtual start at 08:00:00.
        const std::string t = json["t"];
        const int h = std::stoi(t.substr(11, 2));
        const int m = std::stoi(t.substr(14, 2));
        const double s = std::stod(t.substr(17));
        // A time of 08:00:01.500 gives (0 + 0 + 1.5) * 1000 = 1500. The date is not read, so the
        // events have to fall on the starting day.
        const long ms = std::lround(((h - 8) * 3600 + m * 60 + s) * 1000);
        // ordered_json keeps the remaining fields in their logged order and puts ms last, which
        // makes the dumped text predictable.
        json.erase("t");
        json.erase("ev");
        json["ms"] = ms;
        lines.push_back(json.dump());
    }
    return lines;
}

void SoundTest::SetUp() {
    VirtualClockTest::SetUp();
    platform::WaveOutput::Instance().Reset();
}

void SoundTest::TearDown() {
    EXPECT_EQ(platform::WaveOutTable::Instance().Count(), 0u) << "a wave stream is still open";
    platform::WaveOutput::Instance().Reset();
    VirtualClockTest::TearDown();
}

}  // namespace sound_test
