#include "platform/mm/sound_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound_test_support.h"
#include "testing/mapped_library.h"

namespace platform {
namespace {

using testing_support::LibraryMapped;

// Reads a short WAV file; exits 0 when libsndfile was not mapped before and is after.
[[noreturn]] void ReadAFileInAFreshProcess() {
    const bool before = LibraryMapped("libsndfile.so");
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("sound_file_test_" + std::to_string(::getpid()) + ".wav");
    {
        std::ofstream out(file, std::ios::binary);
        out << sound_test::WavBytes(22050, 1, 16, 2205, 1000);
    }
    const auto samples = LoadSoundFile(file);
    std::filesystem::remove(file);
    const bool decoded = samples.has_value() && !samples->empty();
    std::exit(!before && decoded && LibraryMapped("libsndfile.so") ? 0 : 1);
}

// A process that reads no sound file maps none of libsndfile's codecs.
TEST(SoundFileTest, LibsndfileIsLoadedWhenTheFirstFileIsRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whatever ran before
    EXPECT_EXIT(ReadAFileInAFreshProcess(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
