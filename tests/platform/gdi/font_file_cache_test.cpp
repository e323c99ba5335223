// The device's cache of fontconfig's answers: what one start found, the next finds without
// asking, as long as the font file is the one it was.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/font_file_cache.h"
#include "testing/temp_dir.h"

namespace {

using platform::FontFile;
using platform::FontFileCache;

// Each test has its own temporary directory, with a font file already written and no cache file
// yet.
class FontFileCacheTest : public ::testing::Test {
protected:
    FontFileCacheTest() { Write(font_, "a font"); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is written out before the next line runs.
    static void Write(const std::filesystem::path& file, const char* text) {
        std::ofstream(file, std::ios::trunc) << text;
    }
    // Declared first because the two paths below are built from it.
    testing_support::TempDir dir_;
    std::filesystem::path cache_ = dir_.path() / "fonts.cache";
    std::filesystem::path font_ = dir_.path() / "face.ttc";
};

// Find answers on two levels: an empty outer optional means nothing is known, an empty inner one
// that the font is known to be missing.
TEST_F(FontFileCacheTest, TheNextStartFindsWhatThisOneKept) {
    {
        FontFileCache cache(cache_);
        EXPECT_FALSE(cache.Find("").has_value());
        cache.Keep("", FontFile{font_.string(), 2});
        cache.Keep("system", std::nullopt);
    }
    // The first cache is gone by now, so its answers can only come from the file.
    FontFileCache next(cache_);
    const auto face = next.Find("");
    ASSERT_TRUE(face.has_value());
    ASSERT_TRUE(face->has_value());
    EXPECT_EQ((*face)->path, font_.string());
    EXPECT_EQ((*face)->index, 2);
    const auto system = next.Find("system");
    ASSERT_TRUE(system.has_value()) << "known to be not installed";
    EXPECT_FALSE(system->has_value());
    EXPECT_FALSE(next.Find("tahoma").has_value());
}

TEST_F(FontFileCacheTest, AFontFileThatChangedOrWentIsAskedAgain) {
    FontFileCache(cache_).Keep("", FontFile{font_.string(), 0});
    // 20 bytes in place of 6, so the size differs even if both writes get the same file time.
    Write(font_, "another, longer font");
    EXPECT_FALSE(FontFileCache(cache_).Find("").has_value());

    FontFileCache(cache_).Keep("", FontFile{font_.string(), 0});
    std::filesystem::remove(font_);
    EXPECT_FALSE(FontFileCache(cache_).Find("").has_value());
}

TEST_F(FontFileCacheTest, ADamagedCacheIsAskedAgainAndWrittenAnew) {
    for (const char* damaged : {"", "not a cache\n", "orlivan font cache 1\nsystem\tx\t1\t0\t\n",
                                "orlivan font cache 1\n\tonly two\n"}) {
        SCOPED_TRACE(damaged);
        Write(cache_, damaged);
        FontFileCache cache(cache_);
        EXPECT_FALSE(cache.Find("").has_value());
        EXPECT_FALSE(cache.Find("system").has_value());
        // Keeping an answer must make the file readable again, which a separate cache object then
        // checks.
        cache.Keep("", FontFile{font_.string(), 0});
        EXPECT_TRUE(FontFileCache(cache_).Find("").has_value());
    }
}

}  // namespace
