/*
 * Pins down which pixels the GDI calls write: fills, lines, rectangles, blits between bitmap
 * formats, clipping, and a whole scene kept as a hash. Tests draw on a Dib, whose pixels start at
 * zero, and read it back either with Pixel32 as 0x00RRGGBB or with GetPixel as a COLORREF, which
 * has red in the lowest byte. The fixture compares the number of drawing handles before and after
 * a test, so pens, brushes, regions and bitmaps made here have to be deleted. Whatever was
 * selected into a context is swapped for the old object before that.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::Dib;
using gdi_test::GdiTest;

class PrimitivesTest : public GdiTest {};

// Also used as a mask: after a ~ it removes the top byte, which is no part of the colour.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The COLORREF of a 0x00RRGGBB pixel.
COLORREF ColorrefOf(std::uint32_t xrgb) {
    // 0x5A6B7C, for example, becomes RGB(0x5A, 0x6B, 0x7C), which is stored as 0x7C6B5A.
    return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
}

TEST_F(PrimitivesTest, FillRectCoversLeftTopButNotRightBottom) {
    Dib d(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The right and bottom edges are left out: columns 2 to 4 and rows 3 to 5, nine pixels.
    RECT r{2, 3, 5, 6};
    EXPECT_EQ(FillRect(d.dc(), &r, red), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
            EXPECT_EQ(d.Pixel32(x, y), inside ? 0xFF0000u : kBlack) << x << "," << y;
        }
    // An empty or inverted rectangle paints nothing.
    RECT inverted{5, 5, 2, 2};
    FillRect(d.dc(), &inverted, red);
    // Swapping the corners would paint from (2, 2) to (4, 4). Of these, (2, 2) lies outside the
    // first fill, so it is still black only if nothing was painted.
    EXPECT_EQ(d.Pixel32(2, 2), kBlack);
    DeleteObject(red);
}

TEST_F(PrimitivesTest, FillRectAcceptsSystemColourIndexPlusOne) {
    Dib d(2, 2);
    RECT r{0, 0, 2, 2};
    // FillRect takes a system colour index plus one in place of a brush handle; the one added
    // keeps index 0 apart from a null handle. 15 is COLOR_BTNFACE, and there is no brush to
    // delete.
    FillRect(d.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(15 + 1)));
    EXPECT_EQ(GetPixel(d.dc(), 1, 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PrimitivesTest, LineToLeavesOutTheEndPointAndMovesThePosition) {
    Dib d(10, 10);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(d.dc(), white);
    MoveToEx(d.dc(), 1, 2, nullptr);
    LineTo(d.dc(), 6, 2);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(d.Pixel32(x, 2), x >= 1 && x < 6 ? kWhite : kBlack) << x;
    POINT p;
    // MoveToEx hands back the position it leaves. This is (6, 2), the end point of the line
    // although that pixel was not drawn, and the move also sets the start of the diagonal.
    MoveToEx(d.dc(), 0, 0, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 2);
    // A diagonal: one pixel per step, end excluded.
    LineTo(d.dc(), 4, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Pixel32(i, i), kWhite) << i;
    EXPECT_EQ(d.Pixel32(4, 4), kBlack);
    SelectObject(d.dc(), old);
    DeleteObject(white);
}

TEST_F(PrimitivesTest, ViewportOriginMovesDrawing) {
    // The volume bar of the sound editor draws its lines after moving the origin.
    Dib d(10, 30);
    POINT before;
    // A new context has its origin at (0, 0). From here on, logical row 3 is row 23 of the bitmap.
    SetViewportOrgEx(d.dc(), 0, 20, &before);
    EXPECT_EQ(before.x, 0);
    EXPECT_EQ(before.y, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(d.dc(), pen);
    MoveToEx(d.dc(), 0, 3, nullptr);
    LineTo(d.dc(), 5, 3);
    EXPECT_EQ(d.Pixel32(0, 23), 0x0000FFu);
    EXPECT_EQ(d.Pixel32(0, 3), kBlack);
    // GetPixel takes logical coordinates too, so (4, 3) reads the bitmap's (4, 23), while Pixel32
    // goes to the memory directly.
    EXPECT_EQ(GetPixel(d.dc(), 4, 3), RGB(0, 0, 255));
    SelectObject(d.dc(), old);
    DeleteObject(pen);
}

TEST_F(PrimitivesTest, RectangleFramesWithThePenAndFillsWithTheBrush) {
    Dib d(8, 8);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ oldBrush = SelectObject(d.dc(), green);
    HGDIOBJ oldPen = SelectObject(d.dc(), GetStockObject(WHITE_PEN));
    // Right and bottom are left out here as well: the frame runs along columns 1 and 5 and rows 1
    // and 4, which leaves 3 x 2 green pixels inside.
    Rectangle(d.dc(), 1, 1, 6, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool frame = (x >= 1 && x <= 5 && (y == 1 || y == 4)) ||
                         ((x == 1 || x == 5) && y >= 1 && y <= 4);
            bool inside = x > 1 && x < 5 && y > 1 && y < 4;
            std::uint32_t want = frame ? kWhite : inside ? 0x00FF00u : kBlack;
            EXPECT_EQ(d.Pixel32(x, y), want) << x << "," << y;
        }
    // A null pen leaves the frame out, and the filled area is a pixel smaller.
    RECT all{0, 0, 8, 8};
    // A white ground, so that the black fill and the pixels it leaves alone can be told apart.
    FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(d.dc(), GetStockObject(NULL_PEN));
    SelectObject(d.dc(), GetStockObject(BLACK_BRUSH));
    // Without a pen the fill covers 0 to 6 each way. Column 7 and row 7 stay white.
    Rectangle(d.dc(), 0, 0, 8, 8);
    EXPECT_EQ(d.Pixel32(0, 0), kBlack);
    EXPECT_EQ(d.Pixel32(6, 6), kBlack);
    EXPECT_EQ(d.Pixel32(7, 3), kWhite);
    EXPECT_EQ(d.Pixel32(3, 7), kWhite);
    // The objects the context had at the start go back in, which frees the green brush for
    // deletion. The stock objects need no deletion.
    SelectObject(d.dc(), oldBrush);
    SelectObject(d.dc(), oldPen);
    DeleteObject(green);
}

TEST_F(PrimitivesTest, PixelsOutsideTheBitmapAreInvalid) {
    Dib d(4, 4);
    EXPECT_EQ(SetPixel(d.dc(), 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(d.dc(), 1, 1), RGB(1, 2, 3));
    // Columns run from 0 to 3, so 4 is the first one outside.
    EXPECT_EQ(GetPixel(d.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(d.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(d.dc(), 0, 9, RGB(1, 2, 3)), CLR_INVALID);
}

// Raster operations on 32-bit pixels: source 0x00F0F0 (RGB 0,240,240 in COLORREF terms)
// over destination 0x0F0FF0.
struct RopCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    DWORD rop;
    std::uint32_t expected;  // 0x00RRGGBB
};

// One run per RopCase, each with the handle count checked.
class BlitRopTest : public GdiTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(BlitRopTest, CombinesSourceAndDestination) {
    const RopCase& c = GetParam();
    // Two pixels each, but only the first is blitted; the second shows that the blit keeps to its
    // width.
    Dib src(2, 1), dst(2, 1);
    SetPixel(src.dc(), 0, 0, RGB(0x00, 0xF0, 0xF0));
    SetPixel(dst.dc(), 0, 0, RGB(0x0F, 0x0F, 0xF0));
    SetPixel(src.dc(), 1, 0, RGB(0x00, 0xF0, 0xF0));
    SetPixel(dst.dc(), 1, 0, RGB(0x0F, 0x0F, 0xF0));
    // The pattern operations take their colour from the brush selected in the destination context.
    HBRUSH pattern = CreateSolidBrush(RGB(0xFF, 0x00, 0x00));
    HGDIOBJ old = SelectObject(dst.dc(), pattern);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, c.rop));
    EXPECT_EQ(dst.Pixel32(0, 0), c.expected) << c.name;
    EXPECT_EQ(dst.Pixel32(1, 0), 0x0F0FF0u) << "outside the blit";
    SelectObject(dst.dc(), old);
    DeleteObject(pattern);
}

// The values follow from the bits. SRCERASE is source AND NOT destination: 0x00F0F0 & 0xF0F00F =
// 0x00F000. MERGEPAINT is NOT source OR destination: 0xFF0F0F | 0x0F0FF0 = 0xFF0FFF. PATINVERT is
// pattern XOR destination: 0xFF0000 ^ 0x0F0FF0 = 0xF00FF0.
INSTANTIATE_TEST_SUITE_P(
    Rops, BlitRopTest,
    ::testing::Values(
        RopCase{"SRCCOPY", SRCCOPY, 0x00F0F0}, RopCase{"NOTSRCCOPY", NOTSRCCOPY, 0xFF0F0F},
        RopCase{"SRCAND", SRCAND, 0x0000F0}, RopCase{"SRCPAINT", SRCPAINT, 0x0FFFF0},
        RopCase{"SRCINVERT", SRCINVERT, 0x0FFF00}, RopCase{"SRCERASE", SRCERASE, 0x00F000},
        RopCase{"MERGEPAINT", MERGEPAINT, 0xFF0FFF}, RopCase{"PATCOPY", PATCOPY, 0xFF0000},
        RopCase{"PATINVERT", PATINVERT, 0xF00FF0}, RopCase{"DSTINVERT", DSTINVERT, 0xF0F00F},
        RopCase{"BLACKNESS", BLACKNESS, 0x000000}, RopCase{"WHITENESS", WHITENESS, 0xFFFFFF}),
    [](const ::testing::TestParamInfo<RopCase>& p) { return std::string(p.param.name); });

TEST_F(PrimitivesTest, MonochromeBitmapBlitsInTextAndBackgroundColours) {
    // A device-dependent 1-bit strip, as LoadBitmapW makes of the tray's digit strips.
    const BYTE bits[2] = {0xA0, 0x00};  // pixels 1 0 1 0, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, mono);
    Dib dst(4, 1);
    // The two colours for a 1-bit source are read from the destination context, not from the
    // source's.
    SetTextColor(dst.dc(), RGB(255, 0, 0));
    SetBkColor(dst.dc(), RGB(0, 0, 255));
    BitBlt(dst.dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    // Bits set take the background colour, clear bits the text colour.
    EXPECT_EQ(dst.Pixel32(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.Pixel32(1, 0), 0xFF0000u);
    EXPECT_EQ(dst.Pixel32(2, 0), 0x0000FFu);
    // With the default colours (black text, white background) white stays white.
    SetTextColor(dst.dc(), RGB(0, 0, 0));
    SetBkColor(dst.dc(), RGB(255, 255, 255));
    // Bits turn into colours first and are inverted afterwards: pixel 0 is set, becomes white and
    // ends black, while pixel 1 goes from black to white.
    BitBlt(dst.dc(), 0, 0, 4, 1, src, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(dst.Pixel32(0, 0), kBlack);
    EXPECT_EQ(dst.Pixel32(1, 0), kWhite);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(src, oldSrc);
    DeleteObject(mono);
    DeleteDC(src);
}

TEST_F(PrimitivesTest, ColourToMonochromeTakesTheSourceBackgroundAsWhite) {
    Dib src(3, 1);
    SetPixel(src.dc(), 0, 0, RGB(10, 20, 30));
    SetPixel(src.dc(), 1, 0, RGB(255, 255, 255));
    SetPixel(src.dc(), 2, 0, RGB(200, 200, 200));
    // In this direction the source context's background colour decides: pixels equal to it become
    // white and the others black, even the pure white pixel 1.
    SetBkColor(src.dc(), RGB(10, 20, 30));
    HDC dst = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(dst, 3, 1);  // the context is still monochrome
    BITMAP bm;
    GetObjectW(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(dst, mono);
    BitBlt(dst, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst, 2, 0), RGB(0, 0, 0));
    SelectObject(dst, old);
    DeleteObject(mono);
    DeleteDC(dst);
}

TEST_F(PrimitivesTest, PalettedDibsConvertThroughTheirColourTables) {
    // RGBQUAD holds blue, green, red, so the entries are red, green, blue and 0x070809.
    const RGBQUAD colors[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {9, 8, 7, 0}};
    struct Case {
        int bpp;
        // The leftmost pixel sits in the highest bits: 0x21 at 4 bits is index 2, then index 1.
        BYTE firstByte;  // pixels 0 and 1 (and more for 1 bit)
        std::uint32_t pixel0, pixel1;
    };
    const Case cases[] = {
        {1, 0x40, 0xFF0000, 0x00FF00},  // bits 0 1: table entries 0 and 1
        {4, 0x21, 0x0000FF, 0x00FF00},  // nibbles 2 1
        {8, 0x03, 0x070809, 0x000000},  // index 3, then 0
    };
    for (const Case& c : cases) {
        // A 1-bit picture has room for two entries. The deeper ones get four, fewer than they
        // could hold.
        Dib src(2, 1, c.bpp, colors, c.bpp == 1 ? 2 : 4);
        src.bits()[0] = c.firstByte;
        Dib dst(2, 1);
        BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
        EXPECT_EQ(dst.Pixel32(0, 0), c.pixel0) << c.bpp << " bits";
        // At 8 bits the second pixel has a byte of its own, which stays 0. It therefore shows
        // entry 0, red, and the case's pixel1 is not consulted.
        EXPECT_EQ(dst.Pixel32(1, 0), c.bpp == 8 ? 0xFF0000u : c.pixel1) << c.bpp << " bits";
    }
    // 24 bits: blue, green, red in memory.
    Dib src24(1, 1, 24);
    src24.bits()[0] = 0x11;
    src24.bits()[1] = 0x22;
    src24.bits()[2] = 0x33;
    Dib dst(1, 1);
    BitBlt(dst.dc(), 0, 0, 1, 1, src24.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst.Pixel32(0, 0), 0x332211u);
    // And back: a colour lands on the nearest entry of a paletted destination.
    Dib dst8(1, 1, 8, colors, 4);
    // Each channel is 5 away from entry 0, pure red, and much further from the others in at least
    // one channel.
    SetPixel(dst.dc(), 0, 0, RGB(250, 5, 5));
    BitBlt(dst8.dc(), 0, 0, 1, 1, dst.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst8.bits()[0], 0);
}

TEST_F(PrimitivesTest, StretchBltScalesByNearestPixel) {
    Dib src(2, 1), dst(4, 2);
    SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc(), 1, 0, RGB(0, 0, 255));
    // Twice the size each way: columns 0 and 1 repeat source pixel 0, columns 2 and 3 pixel 1, and
    // both rows come from the single source row. No mixed colour appears at the border.
    StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(dst.Pixel32(0, y), 0xFF0000u);
        EXPECT_EQ(dst.Pixel32(1, y), 0xFF0000u);
        EXPECT_EQ(dst.Pixel32(2, y), 0x0000FFu);
        EXPECT_EQ(dst.Pixel32(3, y), 0x0000FFu);
    }
}

TEST_F(PrimitivesTest, OverlappingBlitWithinOneBitmapCopiesTheOriginal) {
    Dib d(4, 1);
    SetPixel(d.dc(), 0, 0, RGB(1, 0, 0));
    SetPixel(d.dc(), 1, 0, RGB(2, 0, 0));
    SetPixel(d.dc(), 2, 0, RGB(3, 0, 0));
    // Source and destination share pixels 1 and 2. Copying in place from left to right would
    // spread the first pixel and give 1, 1, 1 where 1, 2, 3 is expected.
    BitBlt(d.dc(), 1, 0, 3, 1, d.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(d.Pixel32(1, 0), 0x010000u);
    EXPECT_EQ(d.Pixel32(2, 0), 0x020000u);
    EXPECT_EQ(d.Pixel32(3, 0), 0x030000u);
}

// A different colour for every pixel of a source picture.
std::uint32_t SourceColour(int x, int y) {
    // A column adds to red, a row to green and blue, so (3, 3) gives 0x132333. A pixel taken from
    // the wrong row or column shows up as a wrong colour.
    return 0x102030u + static_cast<std::uint32_t>(x) * 0x010000u +
           static_cast<std::uint32_t>(y) * 0x000101u;
}

TEST_F(PrimitivesTest, ClippedBlitFromPartlyOutsideTheSourceTouchesOnlyWhatItMay) {
    // The source's top-left pixel lands on (1, 1) of the destination; the source is 4 x 4,
    // so destination columns and rows 0 and 5 have no source. The clip is two rectangles.
    struct SourceRop {
        const char* name;
        DWORD rop;
        // The operation worked out on plain 0x00RRGGBB numbers, with s from the source and d from
        // the destination.
        std::uint32_t (*expected)(std::uint32_t s, std::uint32_t d);
    };
    const SourceRop rops[] = {
        {"SRCCOPY", SRCCOPY, [](std::uint32_t s, std::uint32_t) { return s; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](std::uint32_t s, std::uint32_t) { return ~s & kWhite; }},
        {"SRCAND", SRCAND, [](std::uint32_t s, std::uint32_t d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](std::uint32_t s, std::uint32_t d) { return s ^ d; }},
        {"MERGEPAINT", MERGEPAINT,
         [](std::uint32_t s, std::uint32_t d) { return (~s | d) & kWhite; }},
    };
    constexpr std::uint32_t kGround = 0x5A6B7Cu;
    for (const SourceRop& c : rops) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bottomUp ? " from a bottom-up source" : ""));
            Dib topDown(4, 4);
            // The same picture as topDown with its rows stored in reverse, so one set of expected
            // values serves both.
            Dib stored(4, 4, 32, nullptr, 0, true);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    SetPixel(topDown.dc(), x, y, ColorrefOf(SourceColour(x, y)));
                    // The alpha byte is no part of the colour.
                    stored.SetWord32(x, y, 0xFF000000u | SourceColour(x, y));
                }
            }
            HDC src = bottomUp ? stored.dc() : topDown.dc();
            Dib dst(6, 6);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) SetPixel(dst.dc(), x, y, ColorrefOf(kGround));
            // Columns 0 to 2 over the full height, joined with columns 4 and 5 in rows 2 and 3.
            // Column 3 is a gap in the middle of the blit.
            HRGN clip = CreateRectRgn(0, 0, 3, 6);
            HRGN right = CreateRectRgn(4, 2, 6, 4);
            CombineRgn(clip, clip, right, RGN_OR);
            // The context works with a copy of the region, so both handles remain the test's to
            // delete.
            SelectClipRgn(dst.dc(), clip);
            // Starting at (-1, -1), destination pixel (x, y) reads source pixel (x - 1, y - 1).
            BitBlt(dst.dc(), 0, 0, 6, 6, src, -1, -1, c.rop);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 6; ++x) {
                    const bool inClip = x < 3 || (x >= 4 && y >= 2 && y < 4);
                    // Only ten pixels pass both conditions: columns 1 and 2 in rows 1 to 4, and
                    // column 4 in rows 2 and 3. Column 5 is inside the clip but has no source, so
                    // it keeps the ground colour.
                    const bool inSource = x >= 1 && x <= 4 && y >= 1 && y <= 4;
                    const std::uint32_t want = inClip && inSource
                                                   ? c.expected(SourceColour(x - 1, y - 1), kGround)
                                                   : kGround;
                    EXPECT_EQ(dst.Pixel32(x, y), want) << "at " << x << "," << y;
                }
            }
            SelectClipRgn(dst.dc(), nullptr);
            DeleteObject(clip);
            DeleteObject(right);
        }
    }
}

TEST_F(PrimitivesTest, MonochromeSourceReadFromInsideItsBytesAndClipped) {
    // 12 pixels: 1011 0010 | 1101, rows padded to 16 bits.
    const BYTE bits[2] = {0xB2, 0xD0};
    // The same bits as above, one per entry, for working out the expected colours. Change both
    // together.
    const int set[12] = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1};
    HBITMAP mono = CreateBitmap(12, 1, 1, 1, bits);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, mono);
    constexpr std::uint32_t kGround = 0x5A6B7Cu;
    // One operation that replaces the destination and one that combines with it.
    for (DWORD rop : {SRCCOPY, SRCINVERT}) {
        Dib dst(10, 1);
        for (int x = 0; x < 10; ++x) SetPixel(dst.dc(), x, 0, ColorrefOf(kGround));
        SetTextColor(dst.dc(), RGB(255, 0, 0));
        SetBkColor(dst.dc(), RGB(0, 0, 255));
        // Cuts a single pixel out of the middle, so drawing has to stop at 4 and go on at 5 with
        // the matching source bit.
        ExcludeClipRect(dst.dc(), 4, 0, 5, 1);
        // Source pixels 3 to 11 onto 1 to 9; 10 and 11 asked for lie past the source.
        BitBlt(dst.dc(), 1, 0, 11, 1, src, 3, 0, rop);
        for (int x = 0; x < 10; ++x) {
            std::uint32_t want = kGround;
            if (x >= 1 && x != 4) {
                // Destination x shows source x + 2: at x = 1 bit 3 is set and gives the blue
                // background colour, at x = 3 bit 5 is clear and gives the red text colour.
                const std::uint32_t s = set[x + 2] ? 0x0000FFu : 0xFF0000u;
                want = rop == SRCCOPY ? s : s ^ kGround;
            }
            EXPECT_EQ(dst.Pixel32(x, 0), want) << "at " << x;
        }
    }
    SelectObject(src, oldSrc);
    DeleteObject(mono);
    DeleteDC(src);
}

TEST_F(PrimitivesTest, BottomUpPictureShiftedOntoItselfCopiesTheOriginal) {
    // Row y is stored as row 3 - y, so moving the picture down moves its bytes towards lower
    // addresses and moving it up does the reverse. The two blits cover an overlap in both
    // directions.
    Dib d(2, 4, 32, nullptr, 0, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) d.SetWord32(x, y, SourceColour(x, y));
    // Down by one row, then up by one row.
    BitBlt(d.dc(), 0, 1, 2, 3, d.dc(), 0, 0, SRCCOPY);
    // Row 0 is not written, so the rows now show the original 0, 0, 1, 2.
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(d.Pixel32(x, y), SourceColour(x, y - 1)) << x << "," << y;
    // Brings rows 0 to 2 back to the original. Row 3 is not written and still shows the original
    // row 2, so the check leaves it out.
    BitBlt(d.dc(), 0, 0, 2, 3, d.dc(), 0, 1, SRCCOPY);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(d.Pixel32(x, y), SourceColour(x, y)) << x << "," << y;
}

TEST_F(PrimitivesTest, TransparentBltSkipsTheKeyColour) {
    Dib src(2, 1), dst(2, 1);
    SetPixel(src.dc(), 0, 0, RGB(255, 0, 255));
    SetPixel(src.dc(), 1, 0, RGB(1, 2, 3));
    SetPixel(dst.dc(), 0, 0, RGB(9, 9, 9));
    // The last argument is the key. Source pixel 0 has exactly that colour, so the destination
    // keeps its own there.
    TransparentBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, RGB(255, 0, 255));
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(1, 2, 3));
}

// One scene drawn on a DIB of each format; the hashes pin every pixel of it.
void DrawScene(HDC dc) {
    // Made for a context of 32 x 16 pixels. Later shapes lie over earlier ones, so the order of
    // the calls is part of what the hashes pin.
    HBRUSH b1 = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH b2 = CreateSolidBrush(RGB(0, 128, 255));
    RECT all{0, 0, 32, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r1{2, 2, 14, 10};
    FillRect(dc, &r1, b1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
    // The old pen is kept only here. The later selections return this scene's own pens, which must
    // not be left in the context at the end.
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, b2);
    Rectangle(dc, 16, 1, 30, 9);
    MoveToEx(dc, 0, 15, nullptr);
    LineTo(dc, 31, 11);
    SelectObject(dc, wide);
    MoveToEx(dc, 4, 13, nullptr);
    LineTo(dc, 12, 13);
    HPEN dash = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    SelectObject(dc, dash);
    // Leaves the gaps of the dotted line as they were; in opaque mode they would be filled with
    // the background colour.
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 31, 0);
    // Inverts what is already there, the white ground and the part of the slanted line that
    // crosses it, so it has to come after both.
    PatBlt(dc, 20, 10, 6, 4, DSTINVERT);
    // Takes the scene's pen and brush out of the context, so that all five objects can be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(wide);
    DeleteObject(dash);
    DeleteObject(b1);
    DeleteObject(b2);
}

TEST_F(PrimitivesTest, SceneHashPerFormat) {
    RGBQUAD table[16];
    const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The rows above are red, green, blue while RGBQUAD wants blue first, hence the indices 2, 1,
    // 0.
    for (int i = 0; i < 16; ++i) table[i] = RGBQUAD{vga[i][2], vga[i][1], vga[i][0], 0};
    struct Case {
        int bpp;
        // Taken over the stored bytes of all rows, with any padding and the fourth byte of 32-bit
        // pixels: 64 bytes at 1 bit per pixel, 2048 at 32.
        const char* hash;
    };
    const Case cases[] = {
        {1, "bf20d1f98c2ced23"},  {4, "63d6b7d9f5deef12"},  {8, "6b618c626e8d8fd1"},
        {24, "eff4a60436414f79"}, {32, "a7abf0d0260605df"},
    };
    for (const Case& c : cases) {
        // Two colours at 1 bit, 16 at 4 and 8 bits, none above. With a count of 0 the table passed
        // in is not read.
        Dib d(32, 16, c.bpp, c.bpp == 1 ? gdi_test::kMono : table,
              c.bpp == 1   ? 2
              : c.bpp <= 8 ? 16
                           : 0);
        DrawScene(d.dc());
        EXPECT_EQ(d.hash(), c.hash) << c.bpp << " bits per pixel";
    }
}

}  // namespace
