/*
 * Assembles BMP files byte by byte and checks what the bitmap loaders make of them. MakeBmp turns
 * a short description into a complete file; valid cases are loaded and compared pixel by pixel
 * through a memory context, while hostile cases patch or cut such a file at fixed offsets and must
 * give null. The remaining tests cover packed bitmaps without a file header and loading by device
 * path. Both parameterized suites take their cases from a function that returns the table, and a
 * bitmap that was loaded is deleted by the test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/device_paths.h"
#include "testing/temp_dir.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::GdiTest;
using Bytes = std::vector<std::byte>;

// Writes the low 16 bits in little-endian order whatever the host's own order is: 0x1234 becomes
// 34 12. The caller must make sure that at + 1 is inside the buffer, as nothing is checked or
// grown here.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::byte(v & 0xFF);
    b[at + 1] = std::byte((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // The low half goes first, so 0x80000000 becomes 00 00 00 80.
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A BMP file: file header, 40-byte info header, masks, colour table, pixels as given.
struct BmpSpec {
    // The cases fill this struct by position, so the order of the fields must not change. Note
    // that the palette comes before the masks here but after them in the file. A negative height
    // means that the rows run top-down.
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bpp = 24;
    std::uint32_t compression = BI_RGB;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> masks;
    std::vector<std::uint8_t> pixels;
    std::uint32_t sizeImage = 0;
};

Bytes MakeBmp(const BmpSpec& s) {
    // The pixels start right after the tables. A picture with four colours and no masks has a
    // header of 14 + 40 + 16 = 70 bytes.
    const std::size_t header = 14 + 40 + 4 * s.masks.size() + 4 * s.palette.size();
    // The buffer starts zeroed, so fields that are not written below, such as the reserved words
    // and the resolution, are 0.
    Bytes b(header + s.pixels.size());
    b[0] = std::byte('B');
    b[1] = std::byte('M');
    // The offsets used from here on are those the hostile cases patch: 10 for the pixel offset, 14
    // for the header size, 18 and 22 for width and height, 26 for planes, 28 for bits per pixel,
    // 30 for compression and 46 for the colour count.
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(header));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    // The cast keeps the two's complement bits, so -2 is stored as 0xFFFFFFFE and reads back as
    // -2.
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(s.bpp));
    Put32(b, 30, s.compression);
    Put32(b, 34, s.sizeImage);
    Put32(b, 46, static_cast<std::uint32_t>(s.palette.size()));
    std::size_t at = 54;
    // The expression moves the position on and yields the old one: the first mask lands at 54, the
    // next at 58. After both loops the position equals the header size, which is where the pixels
    // go.
    for (std::uint32_t m : s.masks) Put32(b, (at += 4) - 4, m);
    for (std::uint32_t p : s.palette) Put32(b, (at += 4) - 4, p);
    std::memcpy(b.data() + at, s.pixels.data(), s.pixels.size());
    return b;
}

// The pixels of a bitmap, top row first, read back through a memory context.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
    BITMAP bm;
    GetObjectW(bitmap, sizeof bm, &bm);
    HDC dc = CreateCompatibleDC(nullptr);
    // A bitmap can be in only one context at a time, so it must not be selected elsewhere when
    // this is called. Putting the old one back afterwards leaves it free to be deleted.
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

// 2 x 2 pictures of every format; each gives top-left, top-right, bottom-left,
// bottom-right as COLORREFs.
struct ValidCase {
    const char* name;
    BmpSpec shape;
    std::vector<COLORREF> expected;
    // The depth the loaded bitmap reports, which can differ from the file's: 16-bit pictures are
    // widened to 32 bits, while 24-bit ones stay as they are.
    int reportedBpp;
};

// Indexes 0 to 3 are red, green, blue and white. These are written 0xRRGGBB, unlike the COLORREFs
// below, which hold red in the lowest byte.
const std::vector<std::uint32_t> kFour = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

std::vector<ValidCase> ValidCases() {
    std::vector<ValidCase> v;
    // Bottom-up: the first row in the file is the bottom row.
    v.push_back({"1bit",
                 {2, 2, 1, BI_RGB, {0x000000, 0xFFFFFF}, {}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
                 {kWhite, kBlack, kBlack, kWhite},
                 1});
    // The high nibble is the left pixel: 0x23 gives blue and white at the bottom, 0x01 gives red
    // and green at the top.
    v.push_back({"4bit",
                 {2, 2, 4, BI_RGB, kFour, {}, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
                 {kRed, kGreen, kBlue, kWhite},
                 4});
    // Index 9 is beyond the 4-entry table: black.
    v.push_back({"8bitIndexBeyondTable",
                 {2, 2, 8, BI_RGB, kFour, {}, {2, 9, 0, 0, 0, 1, 0, 0}},
                 {kRed, kGreen, kBlue, kBlack},
                 8});
    // Pixels are stored blue, green, red, and two bytes pad each 6-byte row to 8. The first row,
    // blue and green, is the bottom one.
    v.push_back(
        {"24bitBottomUp",
         {2, 2, 24, BI_RGB, {}, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
         {kRed, kWhite, kBlue, kGreen},
         24});
    // The bytes are those of the previous case; only the sign of the height differs, so the two
    // rows change places.
    v.push_back(
        {"24bitTopDown",
         {2, -2, 24, BI_RGB, {}, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
         {kBlue, kGreen, kRed, kWhite},
         24});
    // The fourth byte of each pixel differs and must have no effect: 1, 2, 3, 4 is simply RGB(3,
    // 2, 1).
    v.push_back(
        {"32bitTopDownAlphaIgnored",
         {2, -2, 32, BI_RGB, {}, {}, {0, 0, 255, 0x80, 0, 255, 0, 0xFF, 255, 0, 0, 0, 1, 2, 3, 4}},
         {kRed, kGreen, kBlue, RGB(3, 2, 1)},
         32});
    // The words are 0x7C00, 0x03E0, 0x001F and 0x7FFF. A full 5-bit channel must become 255 and
    // not 248, or the comparison with pure colours fails.
    v.push_back({"16bit555",
                 {2, 2, 16, BI_RGB, {}, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}},
                 {kBlue, kWhite, kRed, kGreen},
                 32});
    // Green has 6 bits here, so 0x07E0 is full green and 0xF800 full red; only the masks tell this
    // layout from 555.
    v.push_back({"16bit565Bitfields",
                 {2,
                  2,
                  16,
                  BI_BITFIELDS,
                  {},
                  {0xF800, 0x07E0, 0x001F},
                  {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}},
                 {kBlue, kWhite, kRed, kGreen},
                 32});
    // The masks put red in the lowest byte, the reverse of the usual order. A decoder that ignored
    // them would return blue and red instead of red and blue.
    v.push_back({"32bitBitfields",
                 {2,
                  1,
                  32,
                  BI_BITFIELDS,
                  {},
                  {0x000000FF, 0x0000FF00, 0x00FF0000},
                  {255, 0, 0, 0, 0, 0, 255, 0}},
                 {kRed, kBlue},
                 32});
    // RLE8: a run of 3 (index 1), end of line; a literal run of 3 (2, 3, 0) padded to a
    // word, end of bitmap.
    v.push_back({"rle8",
                 {3, 2, 8, BI_RLE8, kFour, {}, {3, 1, 0, 0, 0, 3, 2, 3, 0, 0, 0, 1}},
                 {kBlue, kWhite, kRed, kGreen, kGreen, kGreen},
                 8});
    // RLE8 delta: skip to (1, 1); pixels not written stay index 0.
    v.push_back({"rle8Delta",
                 {2, 2, 8, BI_RLE8, kFour, {}, {0, 2, 1, 1, 1, 3, 0, 1}},
                 {kRed, kWhite, kRed, kRed},
                 8});
    // RLE4: a run of 3 alternating nibbles 1 and 2, end of line, a literal run of three 3s.
    v.push_back({"rle4",
                 {3, 2, 4, BI_RLE4, kFour, {}, {3, 0x12, 0, 0, 0, 3, 0x33, 0x30, 0, 1}},
                 {kWhite, kWhite, kWhite, kGreen, kBlue, kGreen},
                 4});
    return v;
}

class BmpValidTest : public GdiTest, public ::testing::WithParamInterface<ValidCase> {};

TEST_P(BmpValidTest, DecodesEveryPixel) {
    const ValidCase& c = GetParam();
    Bytes file = MakeBmp(c.shape);
    HBITMAP bitmap = platform::LoadBmpFile(std::span<const std::byte>(file));
    ASSERT_NE(bitmap, nullptr) << c.name;
    BITMAP bm;
    // GetObjectW returns the number of bytes it filled in, which shows that the whole structure
    // was written.
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, c.shape.width);
    // The reported height is positive even for a top-down file.
    EXPECT_EQ(bm.bmHeight, std::abs(c.shape.height));
    EXPECT_EQ(bm.bmBitsPixel, c.reportedBpp);
    EXPECT_NE(bm.bmBits, nullptr) << "a device-independent bitmap shows its bits";
    EXPECT_EQ(PixelsOf(bitmap), c.expected);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpValidTest, ::testing::ValuesIn(ValidCases()),
                         [](const ::testing::TestParamInfo<ValidCase>& p) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits only.
                             return std::string(p.param.name);
                         });

// Each case spoils a valid file; every one must give null, and none may crash or read
// outside the data (the sanitizers watch).
struct HostileCase {
    const char* name;
    // A function rather than the bytes, so that each file is built only when its own test runs.
    std::function<Bytes()> make;
};

// A row of 2 pixels takes 6 bytes and 2 of padding, so two rows are 16 bytes and the file is 70
// bytes long.
Bytes Valid24() { return MakeBmp({2, 2, 24, BI_RGB, {}, {}, std::vector<std::uint8_t>(16, 0x55)}); }
Bytes Valid8() { return MakeBmp({2, 2, 8, BI_RGB, kFour, {}, {0, 1, 0, 0, 2, 3, 0, 0}}); }
Bytes Rle8(std::vector<std::uint8_t> stream, std::int32_t width = 2, std::int32_t height = 2) {
    return MakeBmp({width, height, 8, BI_RLE8, kFour, {}, std::move(stream)});
}
// The file is taken by value, so the helpers return a changed copy and can be nested.
Bytes With32(Bytes b, std::size_t at, std::uint32_t v) {
    Put32(b, at, v);
    return b;
}
Bytes With16(Bytes b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v);
    return b;
}
Bytes Cut(Bytes b, std::size_t size) {
    // The size is capped at the present length, so this can shorten a file but never pad it with
    // zeros.
    b.resize(std::min(size, b.size()));
    return b;
}

std::vector<HostileCase> HostileCases() {
    return {
        {"empty", [] { return Bytes{}; }},
        {"magicOnly", [] { return Cut(Valid24(), 2); }},
        {"wrongMagic",
         [] {
             auto b = Valid24();
             b[0] = std::byte('P');
             return b;
         }},
        {"headerCut", [] { return Cut(Valid24(), 30); }},
        {"pixelsCutByOneByte",
         [] {
             auto b = Valid24();
             return Cut(b, b.size() - 1);
         }},
        {"colourTableCut", [] { return Cut(Valid8(), 14 + 40 + 6); }},
        {"unknownHeaderSize", [] { return With32(Valid24(), 14, 200); }},
        {"zeroHeaderSize", [] { return With32(Valid24(), 14, 0); }},
        {"zeroWidth", [] { return With32(Valid24(), 18, 0); }},
        {"negativeWidth", [] { return With32(Valid24(), 18, static_cast<std::uint32_t>(-2)); }},
        {"zeroHeight", [] { return With32(Valid24(), 22, 0); }},
        {"mostNegativeHeight", [] { return With32(Valid24(), 22, 0x80000000u); }},
        {"hugeWidth", [] { return With32(Valid24(), 18, 100000); }},
        {"justOverTheLimit",
         [] {
             return With32(Rle8({0, 1}), 18, 4097);
         }},
        {"hugeTopDownHeight",
         [] { return With32(Valid24(), 22, static_cast<std::uint32_t>(-5000)); }},
        {"hugeDimensionsClaimedByTinyFile",
         [] {
             auto b = With32(Valid24(), 18, 4000);
             return With32(b, 22, 4000);
         }},
        {"oddBitCount", [] { return With16(Valid24(), 28, 3); }},
        {"zeroBitCount", [] { return With16(Valid24(), 28, 0); }},
        {"twoPlanes", [] { return With16(Valid24(), 26, 2); }},
        {"jpegCompression", [] { return With32(Valid24(), 30, 4); }},
        {"rle8On24Bits", [] { return With32(Valid24(), 30, BI_RLE8); }},
        {"rle8TopDown",
         [] {
             return With32(Rle8({0, 1}), 22, static_cast<std::uint32_t>(-2));
         }},
        {"bitfieldsWithZeroMasks",
         [] {
             return MakeBmp({1, 1, 32, BI_BITFIELDS, {}, {0, 0, 0}, {0, 0, 0, 0}});
         }},
        {"pixelOffsetPastEnd", [] { return With32(Valid24(), 10, 100000); }},
        {"pixelOffsetInsideHeader", [] { return With32(Valid24(), 10, 20); }},
        {"pixelOffsetNearFourGigabytes", [] { return With32(Valid24(), 10, 0xFFFFFFF0u); }},
        {"hugeColourCountInPackedTable", [] { return With32(Valid8(), 46, 0xFFFFFFFFu); }},
        {"rleRunPastTheRowEnd",
         [] {
             return Rle8({3, 1, 0, 1});
         }},
        {"rleLiteralPastTheRowEnd",
         [] {
             return Rle8({0, 3, 1, 1, 1, 0, 0, 1});
         }},
        {"rleDeltaBelowThePicture",
         [] {
             return Rle8({0, 2, 0, 5, 0, 1});
         }},
        {"rleDeltaPastTheRowEnd",
         [] {
             return Rle8({0, 2, 9, 0, 1, 1, 0, 1});
         }},
        {"rleTooManyLines",
         [] {
             return Rle8({2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 1});
         }},
        {"rleWithoutEndMark",
         [] {
             return Rle8({2, 1, 0, 0});
         }},
        {"rleLiteralCut",
         [] {
             return Rle8({0, 4, 1});
         }},
        {"rleDeltaCut",
         [] {
             return Rle8({0, 2, 1});
         }},
        {"rle4RunPastTheRowEnd",
         [] {
             return MakeBmp({2, 1, 4, BI_RLE4, kFour, {}, {3, 0x11, 0, 1}});
         }},
    };
}

class BmpHostileTest : public GdiTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(BmpHostileTest, GivesNull) {
    Bytes file = GetParam().make();
    HBITMAP bitmap = platform::LoadBmpFile(std::span<const std::byte>(file));
    EXPECT_EQ(bitmap, nullptr);
    // Reached with a bitmap only when the expectation has failed; deleting it keeps that failure
    // from leaving a handle behind as well.
    if (bitmap != nullptr) DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Files, BmpHostileTest, ::testing::ValuesIn(HostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& p) {
                             return std::string(p.param.name);
                         });

class BmpLoadingTest : public GdiTest {};

TEST_F(BmpLoadingTest, WildColourCountStillNeedsItsTableInTheFile) {
    // In a file the pixel offset is given: a wild colour count only limits the table to
    // the 256 entries an 8-bit picture can use, and these must be in the file.
    Bytes file = With32(Valid8(), 46, 0xFFFFFFFFu);
    EXPECT_EQ(platform::LoadBmpFile(std::span<const std::byte>(file)), nullptr);
}

TEST_F(BmpLoadingTest, PackedResourceBecomesDeviceBitmap) {
    Bytes file = MakeBmp({2, 1, 1, BI_RGB, {0x000000, 0xFFFFFF}, {}, {0x40, 0, 0, 0}});
    // The packed form starts at the info header, 14 bytes in. With no file header there is no
    // pixel offset, so the loader has to work it out: 40 bytes of header and two colours put the
    // pixels at 48.
    std::span<const std::byte> packed(file.data() + 14, file.size() - 14);
    HBITMAP mono = platform::LoadBitmapFromPackedDib(packed);
    ASSERT_NE(mono, nullptr);
    BITMAP bm;
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // No bits pointer marks a device bitmap, in contrast to the file loader, whose result shows
    // its bits.
    EXPECT_EQ(bm.bmBits, nullptr);
    EXPECT_EQ(PixelsOf(mono), (std::vector<COLORREF>{kBlack, kWhite}));
    DeleteObject(mono);

    Bytes colour = MakeBmp({2, 1, 24, BI_RGB, {}, {}, {0, 0, 255, 255, 0, 0, 0, 0}});
    HBITMAP ddb = platform::LoadBitmapFromPackedDib(
        std::span<const std::byte>(colour.data() + 14, colour.size() - 14));
    ASSERT_NE(ddb, nullptr);
    GetObjectW(ddb, sizeof bm, &bm);
    // A 24-bit source becomes 32 bits deep here, while a monochrome one keeps its single bit.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(PixelsOf(ddb), (std::vector<COLORREF>{kRed, kBlue}));
    DeleteObject(ddb);
}

TEST_F(BmpLoadingTest, ShLoadDibitmapReadsThePhonesFiles) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "fs" / "Program Files");
    Bytes file = MakeBmp({1, 1, 24, BI_RGB, {}, {}, {1, 2, 3, 0}});
    {
        std::ofstream out(dir.path() / "fs" / "Program Files" / "Main21.bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    {
        std::ofstream out(dir.path() / "fs" / "bad.bmp", std::ios::binary);
        // The text begins with the right magic, so it has to be refused for what follows.
        out << "BM not a picture";
    }
    // The device paths are shared by the whole process, so the old ones are kept and put back at
    // the end.
    platform::DevicePaths saved = platform::GetDevicePaths();
    platform::DevicePaths paths = saved;
    paths.root = dir.path();
    paths.fs = dir.path() / "fs";
    platform::SetDevicePaths(paths);

    // The device path is resolved below the fs directory, and its case differs from the name on
    // disk, so the lookup must ignore case.
    HBITMAP bitmap = SHLoadDIBitmap(u"\\Program Files\\main21.BMP");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<COLORREF>{RGB(3, 2, 1)}));
    DeleteObject(bitmap);
    // A missing file, a damaged one, a directory and a null path each give null.
    EXPECT_EQ(SHLoadDIBitmap(u"\\Program Files\\Time16.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(u"\\bad.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(u"\\Program Files"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
    platform::SetDevicePaths(saved);
}

}  // namespace
