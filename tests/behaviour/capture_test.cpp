// --capture: everything the phone plays as a WAV file on the phone's clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::RunProcess;

// Puts four bytes together lowest first, the byte order of numbers in a RIFF file. The step
// through uint8_t keeps a byte such as 0x80 from being sign-extended over the higher bits. The
// caller makes sure that at + 4 bytes are there.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

TEST(CaptureTest, AScriptedRunIsCapturedForAsLongAsItsClockRan) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "s.txt") << "wait 2s\nwait 500ms\n";
    const auto capture = dir.path() / "out.wav";
    const auto r = RunProcess(BuiltExecutable("orlivan"),
                              {"--device", (dir.path() / "d").string(), "--headless", "--script",
                               (dir.path() / "s.txt").string(), "--capture", capture.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(capture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last header word read below starts at byte 40, so a short or missing file has to end the
    // test here, before Word indexes past its end.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Word(bytes, 24), 22050u);              // frames a second, mono 16-bit
    // 2 bytes x 22050 x 2.5 = 110250; dividing by 2 last keeps the integer arithmetic exact.
    EXPECT_EQ(Word(bytes, 40), 2u * 22050 * 5 / 2);  // 2.5 s of the phone's time
    EXPECT_EQ(bytes.size(), 44u + Word(bytes, 40));
}

TEST(CaptureTest, ACaptureThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "s.txt") << "wait 1s\n";
    // Nothing creates the directory "no", so the output file has no place to be opened in.
    const auto r = RunProcess(
        BuiltExecutable("orlivan"),
        {"--device", (dir.path() / "d").string(), "--headless", "--script",
         (dir.path() / "s.txt").string(), "--capture", (dir.path() / "no" / "out.wav").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the capture"), std::string::npos) << r.err;
}

}  // namespace
