/*
 * Compiles short bitmap texts with a limited number of colours and compares the resulting DIB with
 * bytes worked out by hand. Compile parses the text, checks the whole set and hands back the first
 * bitmap; an error on the way arrives as an RcError, whose line and message the last test
 * compares. A pixel's index is the place of its colour line, counted from 0, so the order of those
 * lines decides the bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/rc_error.h"
#include "tools/rc/resource_checker.h"
#include "tools/rc/resource_parser.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

Bytes Compile(const std::string& text) {
    rc::ResourceParser parser;
    parser.ParseText("test.rsrc", text, ".");
    rc::CheckResourceSet(parser.set());
    // Throws if the text defined no bitmap.
    return parser.set().bitmaps.at(0).bytes;
}

// The colour table is the colour lines in order; rows are bottom-up and padded to four bytes.
TEST(RcPaletteBitmap, OneBitPixelsIndexTheColourLinesInOrder) {
    const Bytes dib = Compile(
        "bitmap 203\n  bits 1\n  color . #000000\n  color # #FFFFFF\n"
        "  row #.#.#.#.#\n  row .........\nend\n");
    // Nine pixels of one bit need two bytes, padded to four, for each of the two rows.
    ASSERT_EQ(dib.size(), 40u + 8u + 2u * 4u);
    EXPECT_EQ(U32(dib, 4), 9u);
    EXPECT_EQ(U32(dib, 8), 2u);
    EXPECT_EQ(dib[14], 1);        // bits per pixel
    EXPECT_EQ(U32(dib, 32), 2u);  // colours used
    EXPECT_EQ(U32(dib, 40), 0u);  // index 0: black
    EXPECT_EQ(U32(dib, 44), 0x00FFFFFFu);
    // The dotted bottom row comes first and is all index 0. The top row is 101010101 in bits: 0xAA
    // for the first eight pixels, then 0x80 for the ninth.
    EXPECT_EQ((Bytes(dib.begin() + 48, dib.end())),
              (Bytes{0x00, 0x00, 0x00, 0x00, 0xAA, 0x80, 0x00, 0x00}));
}

TEST(RcPaletteBitmap, FourBitPixelsTakeANibbleEach) {
    const Bytes dib = Compile(
        "bitmap 206\n  bits 4\n  color . #000000\n  color # #FFFFFF\n  color r #FF0000\n"
        "  row #.r\nend\n");
    ASSERT_EQ(dib.size(), 40u + 12u + 4u);
    EXPECT_EQ(dib[14], 4);
    // The third colour stands at 40 + 2 * 4. Its bytes are blue, green, red and 0, so pure red
    // reads as 0x00FF0000.
    EXPECT_EQ(U32(dib, 48), 0x00FF0000u);
    // The indexes 1, 0, 2 fill nibbles from the high one down: 0x10, then 0x20, then two bytes of
    // padding.
    EXPECT_EQ((Bytes(dib.begin() + 52, dib.end())), (Bytes{0x10, 0x20, 0x00, 0x00}));
}

TEST(RcPaletteBitmap, BadDepthsAndTooManyColoursAreRefused) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"bitmap 3\n  bits 2\n  color . #000000\n  row .\nend\n", 2, "1, 4, 8 or 24 bits"},
        {"bitmap 3\n  bits one\n  color . #000000\n  row .\nend\n", 2, "1, 4, 8 or 24 bits"},
        {"bitmap 3\n  bits 1\n  color . #000000\n  color # #FFFFFF\n  color r #FF0000\n"
         "  row .#r\nend\n",
         1, "3 colours, more than 1 bits per pixel hold"},
        {"icon 3\n  bits 1\n  color . #000000\n  row .\nend\n", 2, "unknown icon statement"},
    };
    // Too many colours is expected at the bitmap's opening line, as it concerns the bitmap as a
    // whole; the other cases expect the line of the bad statement.
    for (const Case& c : cases) {
        try {
            Compile(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const rc::RcError& e) {
            EXPECT_EQ(e.pos().line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\n"
                                                                                << c.text;
        }
    }
}

}  // namespace
