/*
 * Builds .ico files in memory, decodes them with IconFromIcoFile and checks the pixels that
 * IconPixels reads back. One test walks the colour depths, one the choice among several sizes, and
 * one spoils a good file byte by byte and expects null. Each icon obtained belongs to the test,
 * which destroys it before the next case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/controls/resource_icon.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/controls/controls_test_support.h"
#include "tests/platform/controls/ico_builder.h"

namespace {

using controls_test::IcoFile;
using controls_test::IcoPicture;
using controls_test::LeakCheckedTest;

class ResourceIconTest : public LeakCheckedTest {};

// Left half see-through, right half of the given colour.
IcoPicture HalfIcon(int size, int bits, std::uint32_t color) {
    // The colour is a raw pixel value, so its meaning follows the depth: red, green and blue at 24
    // bits, a palette index at 8 bits and 1 bit. With size 32, columns 0 to 15 are see-through and
    // 16 to 31 opaque.
    IcoPicture p;
    p.width = p.height = size;
    p.bits = bits;
    p.color = [color](int, int) { return color; };
    p.seeThrough = [size](int x, int) { return x < size / 2; };
    return p;
}

TEST_F(ResourceIconTest, PicturesOfEveryDepthAreRead) {
    struct Case {
        const char* name;
        IcoPicture picture;
        COLORREF opaqueColor;
    };
    IcoPicture alpha;
    alpha.width = alpha.height = 16;
    alpha.bits = 32;
    // The alpha channel decides, the (empty) mask does not.
    alpha.color = [](int x, int) { return x < 8 ? 0x00123456u : 0xFF123456u; };
    const Case cases[] = {
        {"24 bits", HalfIcon(32, 24, 0x00FF8000), RGB(0xFF, 0x80, 0x00)},
        {"8 bits through the palette", HalfIcon(32, 8, 0x40), RGB(0x40, 0x40, 0x40)},
        {"1 bit", HalfIcon(16, 1, 0x01), RGB(255, 255, 255)},
        {"32 bits with alpha", alpha, RGB(0x12, 0x34, 0x56)},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> file = IcoFile({c.picture});
        HICON icon = platform::IconFromIcoFile(file, 0, 0);
        ASSERT_NE(icon, nullptr) << c.name;
        std::optional<platform::IconImage> pixels = platform::IconPixels(icon);
        ASSERT_TRUE(pixels) << c.name;
        EXPECT_EQ(pixels->width, c.picture.width) << c.name;
        EXPECT_EQ(pixels->height, c.picture.height) << c.name;
        // Column 0 lies in the see-through half of each case and the last column in the opaque
        // half.
        EXPECT_FALSE(pixels->At(0, 3).opaque) << c.name;
        EXPECT_TRUE(pixels->At(c.picture.width - 1, 3).opaque) << c.name;
        EXPECT_EQ(pixels->At(c.picture.width - 1, 3).color, c.opaqueColor) << c.name;
        // Rows are read bottom-up: the top row is the top.
        EXPECT_TRUE(pixels->At(c.picture.width - 1, 0).opaque) << c.name;
        DestroyIcon(icon);
    }
}

TEST_F(ResourceIconTest, TheNearestSizeIsTaken) {
    std::vector<std::byte> file = IcoFile(
        {HalfIcon(16, 24, 0x0000FF), HalfIcon(32, 24, 0xFF0000), HalfIcon(48, 24, 0x00FF00)});
    struct Case {
        int cx;
        int expected;
    };
    // An inexact request goes to the closest picture: 30 gives 32, and 64 gives 48, the largest
    // there is. Zero asks for no particular size and gives 32.
    for (const Case& c : {Case{16, 16}, Case{30, 32}, Case{0, 32}, Case{64, 48}}) {
        HICON icon = platform::IconFromIcoFile(file, c.cx, c.cx);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(platform::IconPixels(icon)->width, c.expected) << c.cx;
        DestroyIcon(icon);
    }
}

TEST_F(ResourceIconTest, DamagedFilesGiveNoIcon) {
    const std::vector<std::byte> good = IcoFile({HalfIcon(16, 24, 0x123456)});
    std::vector<std::vector<std::byte>> bad;
    bad.push_back({});
    bad.emplace_back(good.begin(), good.begin() + 5);                     // short header
    // 30 bytes hold the 6-byte header, the 16-byte entry and just 8 bytes of the picture's info
    // header.
    bad.emplace_back(good.begin(), good.begin() + 30);                    // directory only
    // A row of 16 pixels at 24 bits takes 48 bytes, so 8 of the 16 rows remain.
    bad.emplace_back(good.begin(), good.begin() + 6 + 16 + 40 + 8 * 48);  // rows cut off
    std::vector<std::byte> wrongType = good;
    wrongType[2] = std::byte{2};  // a cursor file
    bad.push_back(wrongType);
    std::vector<std::byte> tooMany = good;
    // The low byte of the picture count now claims 255 entries where the file has one.
    tooMany[4] = std::byte{0xFF};
    bad.push_back(tooMany);
    std::vector<std::byte> farOffset = good;
    // This is the top byte of the entry's little-endian data offset, which now points far past the
    // end.
    farOffset[6 + 12 + 3] = std::byte{0x7F};
    bad.push_back(farOffset);
    std::vector<std::byte> png = good;
    const char signature[] = "\x89PNG";
    for (int i = 0; i < 4; ++i)
        png[6 + 16 + static_cast<std::size_t>(i)] = static_cast<std::byte>(signature[i]);
    bad.push_back(png);
    std::vector<std::byte> rle = good;
    rle[6 + 16 + 16] = std::byte{1};  // compressed
    bad.push_back(rle);
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(platform::IconFromIcoFile(bad[i], 0, 0), nullptr) << "case " << i;
}

}  // namespace
