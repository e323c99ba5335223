/*
 * Checks, byte by byte, how BMP files and pixel lists become packed DIBs and icon files. The
 * inputs are built in memory: PaletteBmp makes a small well-formed file, and the BMP refusal cases
 * after the first damage one thing in it, so that each meets the check it is meant for. Numbers
 * wider than a byte are little-endian, written by Put32 and read back by U32.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tools/rc/image_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Nothing is bounds-checked here, so at + 3 must lie inside b.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A 2 × 2 BMP file of 8 bits per pixel with a two-colour table and, as some editors write,
// a gap between the table and the pixels.
Bytes PaletteBmp(std::uint32_t gap) {
    Bytes b = {'B', 'M'};
    // The file header takes 14 bytes, the info header 40 and the two colours 8, so the pixels
    // start at 62 without a gap and at 68 with a gap of 6.
    const std::uint32_t offset = 14 + 40 + 8 + gap;
    Put32(b, offset + 8);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, 2);
    Put32(b, 2);
    // Planes (1) and bits per pixel (8) are 16-bit fields, so each is pushed as a low and a high
    // byte.
    b.push_back(1);
    b.push_back(0);
    b.push_back(8);
    b.push_back(0);
    // The last six fields of the info header, from compression at byte 30 to important colours at
    // byte 50. Colours used is the fifth, at 30 + 4 * 4 = 46.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    b[46] = 2;             // colours used
    Put32(b, 0x00FF0000);  // table: red, then black
    Put32(b, 0x00000000);
    b.resize(b.size() + gap, 0xEE);
    // Two rows of two one-byte pixels, each row padded to four bytes.
    const Bytes pixels = {0, 1, 0, 0, 1, 0, 0, 0};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST(RcImages, BmpFileBecomesAPackedDibWithoutItsFileHeaderOrGap) {
    for (std::uint32_t gap : {0u, 6u}) {
        const Bytes dib = rc::PackedDibFromBmpFile(PaletteBmp(gap));
        // The size is the same for both gaps: info header, colour table and pixels, with the 14
        // bytes of file header gone.
        ASSERT_EQ(dib.size(), 40u + 8u + 8u) << gap;
        EXPECT_EQ(U32(dib, 0), 40u);
        EXPECT_EQ(U32(dib, 40), 0x00FF0000u);
        EXPECT_EQ((Bytes(dib.end() - 8, dib.end())), (Bytes{0, 1, 0, 0, 1, 0, 0, 0}));
    }
}

TEST(RcImages, BadBmpFilesAreRefused) {
    struct Case {
        Bytes file;
        const char* message;
    } cases[] = {
        {Bytes{'P', 'N', 'G'}, "not a BMP file"},
        {[] {
             Bytes b = PaletteBmp(0);
             // The header still states the full size, so the last three pixel bytes are missing.
             b.resize(b.size() - 3);
             return b;
         }(),
         "shorter than its header"},
        {[] {
             Bytes b = PaletteBmp(0);
             // The low byte of the compression field, where 0 means uncompressed.
             b[30] = 1;
             return b;
         }(),
         "compressed"},
        {[] {
             Bytes b = PaletteBmp(0);
             b[28] = 7;
             return b;
         }(),
         "7 bits per pixel"},
        {[] {
             Bytes b = PaletteBmp(0);
             // The info header's own size, 12 in place of 40.
             b[14] = 12;
             return b;
         }(),
         "unknown header"},
        {[] {
             Bytes b = PaletteBmp(0);
             // The second byte of the colours-used field: the count becomes 2 + 256 = 258, more
             // than the 256 that 8 bits can index.
             b[47] = 1;
             return b;
         }(),
         "colour table is larger"},
    };
    for (const auto& c : cases) {
        try {
            rc::PackedDibFromBmpFile(c.file);
            // Reached only if the call above didn't throw.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RcImages, PixelsBecomeABottomUpTwentyFourBitDib) {
    rc::PixelImage image;
    image.width = 3;
    image.height = 2;
    const rc::Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // Pixels are listed from the top row down, so the second three are the bottom row.
    image.pixels = {red, green, blue, blue, blue, red};
    const Bytes dib = rc::PackedDibFromPixels(image);
    ASSERT_EQ(dib.size(), 40u + 2 * 12u);  // rows of 9 bytes padded to 12
    EXPECT_EQ(U32(dib, 4), 3u);
    EXPECT_EQ(U32(dib, 8), 2u);
    EXPECT_EQ(dib[14], 24);
    // The bottom row comes first, each pixel blue, green, red.
    EXPECT_EQ((Bytes(dib.begin() + 40, dib.begin() + 52)),
              (Bytes{255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0}));
    EXPECT_EQ((Bytes(dib.begin() + 52, dib.end())),
              (Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(RcImages, IconsCarryAlphaAndATransparencyMask) {
    rc::PixelImage small;
    small.width = small.height = 2;
    const rc::Pixel clear{0, 0, 0, true}, white{255, 255, 255};
    small.pixels = {clear, white, white, clear};
    rc::PixelImage large = small;
    large.width = large.height = 1;
    large.pixels = {white};
    const Bytes ico = rc::IcoFromPixels({small, large});
    // Three 16-bit fields: reserved 0, type 1 for an icon, and a count of 2 images.
    EXPECT_EQ((Bytes(ico.begin(), ico.begin() + 6)), (Bytes{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(ico[6], 2);  // width of the first image
    // A directory entry has 16 bytes and keeps its image's offset in the last four; the first
    // entry starts at byte 6.
    const std::uint32_t offset = U32(ico, 6 + 12);
    // The first image follows the 6-byte header and two directory entries of 16 bytes.
    EXPECT_EQ(offset, 6u + 32u);
    EXPECT_EQ(U32(ico, offset + 8), 4u);  // height counts colour and mask rows
    // Bottom row first: white then clear; a clear pixel has alpha 0 and its mask bit set.
    const std::size_t pixels = offset + 40;
    EXPECT_EQ((Bytes(ico.begin() + static_cast<long>(pixels),
                     ico.begin() + static_cast<long>(pixels) + 8)),
              (Bytes{255, 255, 255, 255, 0, 0, 0, 0}));
    // The four colour pixels take 4 bytes each. Mask rows hold one bit a pixel, the leftmost in
    // the highest bit, and are padded to four bytes, which is why the top row's mask is 4 bytes
    // further on.
    const std::size_t mask = pixels + 16;
    EXPECT_EQ(ico[mask], 0x40);      // bottom row: second pixel clear
    EXPECT_EQ(ico[mask + 4], 0x80);  // top row: first pixel clear
    // A well-formed icon file comes back unchanged.
    EXPECT_EQ(rc::CheckedIcoFile(ico), ico);
}

TEST(RcImages, BadIcoFilesAreRefused) {
    EXPECT_THROW(rc::CheckedIcoFile({0, 0, 2, 0, 1, 0}), std::invalid_argument);  // a cursor
    // An icon file with no images.
    EXPECT_THROW(rc::CheckedIcoFile({0, 0, 1, 0, 0, 0}), std::invalid_argument);
    rc::PixelImage one;
    one.width = one.height = 1;
    one.pixels = {rc::Pixel{}};
    Bytes cut = rc::IcoFromPixels({one});
    // The directory still gives the image's full length, which now runs one byte past the end.
    cut.pop_back();
    EXPECT_THROW(rc::CheckedIcoFile(cut), std::invalid_argument);
    rc::PixelImage huge;
    // The directory stores a width in one byte, with 0 standing for 256, so 257 can't be written.
    // The pixel list is made to match, leaving the width as the only thing wrong.
    huge.width = 257;
    huge.height = 1;
    huge.pixels.resize(257);
    EXPECT_THROW(rc::IcoFromPixels({huge}), std::invalid_argument);
}

}  // namespace
