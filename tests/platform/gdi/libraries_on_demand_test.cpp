#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "testing/mapped_library.h"
#include "wingdi.h"

namespace platform {
namespace {

using testing_support::LibraryMapped;

// Writes a small screenshot and reads it back; exits 0 when libpng was not mapped before,
// is after, and the picture came back as it was.
[[noreturn]] void WriteAPngInAFreshProcess() {
    const bool before = LibraryMapped("libpng16.so");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("libraries_on_demand_test_" + std::to_string(::getpid()) + ".png");
    Surface surface(3, 2);
    surface.Fill(0x102030);
    surface.Row(1)[2] = 0xFFEE01;
    const bool written = WritePng(surface, file);
    const std::optional<Surface> read = ReadPng(file);
    std::filesystem::remove(file);
    const bool same = read && read->width() == 3 && read->height() == 2 &&
                      read->Row(0)[0] == 0x102030 && read->Row(1)[2] == 0xFFEE01;
    std::exit(!before && written && same && LibraryMapped("libpng16.so") ? 0 : 1);
}

// Makes a font and measures a glyph; exits 0 when FreeType was not mapped before and is
// after, and the glyph has a width.
[[noreturn]] void MakeAFontInAFreshProcess() {
    const bool before = LibraryMapped("libfreetype.so");
    LOGFONTW logFont{};
    logFont.lfHeight = -12;
    const auto font = Font::Create(logFont);
    const bool measured = font->TextWidth(u"中W") > 0;
    std::exit(!before && measured && LibraryMapped("libfreetype.so") ? 0 : 1);
}

// A process that writes no picture and draws no text maps neither library (nor the
// compression libraries they bring).
TEST(LibrariesOnDemandTest, LibpngIsLoadedWhenTheFirstPngIsWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whatever ran before
    EXPECT_EXIT(WriteAPngInAFreshProcess(), ::testing::ExitedWithCode(0), "");
}

TEST(LibrariesOnDemandTest, FreeTypeIsLoadedWhenTheFirstFontIsMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MakeAFontInAFreshProcess(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
