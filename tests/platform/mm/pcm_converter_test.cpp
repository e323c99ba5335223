#include "platform/mm/pcm_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "testing/mapped_library.h"

namespace platform {
namespace {

using testing_support::LibraryMapped;

// Converts a sound already at the output's rate, then one at half of it; exits 0 when
// libsamplerate was mapped by the second only and the second came out twice as long.
[[noreturn]] void ConvertRatesInAFreshProcess() {
    const std::vector<std::int16_t> pcm(1000, 1000);
    PcmFormat format;
    const auto same = ConvertToOutput(pcm.data(), pcm.size() * 2, format);
    const bool notYet = !LibraryMapped("libsamplerate.so");
    format.rate = kOutputRate / 2;
    const auto doubled = ConvertToOutput(pcm.data(), pcm.size() * 2, format);
    const bool converted = same && same->size() == 1000 && doubled && doubled->size() >= 1990 &&
                           doubled->size() <= 2010;
    std::exit(notYet && converted && LibraryMapped("libsamplerate.so") ? 0 : 1);
}

// A process that plays nothing of another rate maps no libsamplerate.
TEST(PcmConverterTest, LibsamplerateIsLoadedWhenTheFirstRateIsConverted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whatever ran before
    EXPECT_EXIT(ConvertRatesInAFreshProcess(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
