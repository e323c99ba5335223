/*
 * Checks text output through the GDI calls: measuring and line breaking, drawing into a Surface,
 * and the glyphs that Font objects share. Tests that only measure use a DC from
 * CreateCompatibleDC; tests that look at pixels fill a Surface, draw through a DC made for it and
 * read it back with InkOf, At or a golden image. Many expected sizes come from the metrics of the
 * same DC, so the calls are held to each other. A created font is selected, used, replaced by the
 * old one and only then deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "testing/golden_image.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::GdiTest;

// Makes a font by height and face. A negative height asks for an em size and a positive one for a
// cell height, so -12 and 16 are measured differently in the tests.
HFONT MakeFont(int height, const char16_t* face, int weight = FW_NORMAL) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

class TextTest : public GdiTest {};

TEST_F(TextTest, GoldenChineseAndLatinCentred) {
    platform::Surface surface(240, 120);
    surface.Fill(0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 240, 120});
    SetBkMode(dc, TRANSPARENT);
    // The three rectangles stack without overlapping, rows 0 to 30, 30 to 60 and 60 to 120, so
    // each text is centred in a band of its own.
    RECT band{0, 0, 240, 30};
    DrawTextW(dc, u"鸣钟精灵 -> 06:00 - 22:00", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT band2{0, 30, 240, 60};
    SetTextColor(dc, RGB(16, 52, 107));
    DrawTextW(dc, u"热键注册不成功，可能已经有其它程序", -1, &band2,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    HFONT big = MakeFont(-56, u"微软雅黑");
    HGDIOBJ old = SelectObject(dc, big);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT rest{0, 60, 240, 120};
    DrawTextW(dc, u"重启 09", -1, &rest, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(big);
    DeleteDC(dc);
    EXPECT_TRUE(testing_support::MatchesGolden(
        surface, testing_support::SourceTestPath("platform/gdi/golden/text_centred.png")));
}

// Nine points at 96 dots per inch are 9 * 96 / 72 = 12 pixels of em height, which is the cell
// height without its internal leading.
TEST_F(TextTest, SystemNinePointIsTwelvePixelCharacters) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));  // the default font is "System" 9 pt
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"中文", 2, &size));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_GE(size.cx, 22);  // two full-width characters of about 12 pixels
    EXPECT_LE(size.cx, 26);
    DeleteDC(dc);
}

TEST_F(TextTest, FaceNamesAndSizesOfTheProgram) {
    struct Case {
        const char16_t* face;
        int height;  // -MulDiv(points, 96, 72)
        int em;
    };
    // The heights come from 9 and 42 points: 42 * 96 / 72 = 56. The unknown face must still give a
    // font of the size asked for.
    const Case cases[] = {{u"System", -12, 12}, {u"微软雅黑", -56, 56}, {u"NoSuchFace", -12, 12}};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HFONT font = MakeFont(c.height, c.face);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.em);
        EXPECT_LE(tm.tmHeight, c.em * 5 / 4 + 1);
        // Every face resolves to the CJK font: the same width for the same text.
        SIZE size;
        GetTextExtentPoint32W(dc, u"倒计时", 3, &size);
        EXPECT_NEAR(size.cx, 3 * c.em, c.em / 4) << static_cast<int>(c.em);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // A positive height is the cell height.
    HFONT cell = MakeFont(16, u"System");
    HGDIOBJ old = SelectObject(dc, cell);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    EXPECT_NEAR(tm.tmHeight, 16, 1);
    SelectObject(dc, old);
    DeleteObject(cell);
    DeleteDC(dc);
}

// The rows a line of text covers in a white surface, drawn black.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};
// Finds the bounding box of the dark pixels, with all four edges inclusive. Rows are scanned
// downwards, so the first hit fixes top and the last one bottom, while left and right need a
// comparison at each hit. With no dark pixel all edges stay at -1.
Ink InkOf(const platform::Surface& s) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if ((s.At(x, y) & 0xFF) < 0x80) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
            }
    return ink;
}

TEST_F(TextTest, VerticalCentringNeedsASingleLine) {
    // The alarm heading and the key-capture popup draw with DT_VCENTER but without
    // DT_SINGLELINE: their text stays at the top of the rectangle.
    platform::Surface s(100, 60);
    s.Fill(0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(s, POINT{}, RECT{0, 0, 100, 60});
    // The left edge at 5 shows that text starts at the rectangle, not at the surface, and moves
    // the horizontal centre to (5 + 100) / 2 = 52.
    RECT r{5, 0, 100, 60};
    int height = DrawTextW(dc, u"AB", -1, &r, DT_VCENTER);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(height, tm.tmHeight);
    Ink top = InkOf(s);
    EXPECT_LT(top.bottom, tm.tmHeight);
    EXPECT_GE(top.left, 5);
    EXPECT_LE(top.left, 7);
    s.Fill(0xFFFFFF);
    DrawTextW(dc, u"AB", -1, &r, DT_VCENTER | DT_SINGLELINE | DT_CENTER);
    Ink centred = InkOf(s);
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 30, 2);
    EXPECT_NEAR((centred.left + centred.right) / 2, 52, 2);
    s.Fill(0xFFFFFF);
    DrawTextW(dc, u"AB", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    Ink corner = InkOf(s);
    EXPECT_GE(corner.right, 96);
    EXPECT_GE(corner.bottom, 60 - tm.tmHeight);
    DeleteDC(dc);
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWords) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SIZE word;
    GetTextExtentPoint32W(dc, u"WWWW", 4, &word);
    const int wordWidth = word.cx;
    struct Case {
        const char16_t* text;
        UINT format;
        int width;
        int lines;
    };
    // Widths built from the measured word fix the line counts. At wordWidth + 2 a second WWWW does
    // not fit, which gives three lines with DT_WORDBREAK and one without. In 50 pixels four
    // 12-pixel characters (48) fit on a line. Half the word plus one pixel holds two letters, so
    // twelve letters make six lines. A carriage return and newline count as one break.
    const Case cases[] = {
        {u"one\ntwo\r\nthree", 0, 200, 3},
        {u"one\ntwo", DT_SINGLELINE, 200, 1},
        {u"WWWW WWWW WWWW", DT_WORDBREAK, wordWidth + 2, 3},
        {u"WWWW WWWW WWWW", 0, wordWidth + 2, 1},
        // Chinese breaks between characters: 10 characters of 12 pixels in 50.
        {u"请先安装声音库否则声音", DT_WORDBREAK, 50, 3},
        // Never before a closing mark: "，" stays with the character before it.
        {u"一二三四，五", DT_WORDBREAK, 48, 2},
        // One word wider than the line is broken between its letters.
        {u"WWWWWWWWWWWW", DT_WORDBREAK, wordWidth / 2 + 1, 6},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, c.width, 0};
        // DT_CALCRECT draws nothing; it writes the needed size into the rectangle, so the zero
        // bottom comes back as the text height.
        int height = DrawTextW(dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * tm.tmHeight) << std::u16string_view(c.text).size();
        EXPECT_EQ(r.bottom, height);
        if (c.format & DT_WORDBREAK) {
            EXPECT_LE(r.right, c.width);
        }
    }
    // The width of a single line is the text's extent; '&' prefixes take no room.
    RECT r{10, 10, 10, 10};
    DrawTextW(dc, u"&Ok", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SIZE ok;
    GetTextExtentPoint32W(dc, u"Ok", 2, &ok);
    EXPECT_EQ(r.right - r.left, ok.cx);
    RECT raw{0, 0, 0, 0};
    DrawTextW(dc, u"&Ok", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(raw.right, ok.cx);
    DeleteDC(dc);
}

TEST_F(TextTest, OpaqueBackgroundFillsTheTextCell) {
    platform::Surface s(60, 20);
    s.Fill(0x000000);
    HDC dc = platform::CreateSurfaceDC(s, POINT{}, RECT{0, 0, 60, 20});
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, 2, 2, u"x", 1);
    SIZE size;
    GetTextExtentPoint32W(dc, u"x", 1, &size);
    // The cell covers columns 2 to 2 + cx - 1 and rows 2 to 2 + cy - 1; the column after it must
    // still be black. RGB(0, 0, 255) reads back as 0x0000FF because the surface keeps blue in the
    // low byte.
    EXPECT_EQ(s.At(2, 2), 0x0000FFu);
    EXPECT_EQ(s.At(2 + size.cx - 1, 2 + size.cy - 1), 0x0000FFu);
    EXPECT_EQ(s.At(2 + size.cx, 2), 0x000000u);
    SetBkMode(dc, TRANSPARENT);
    s.Fill(0x000000);
    TextOutW(dc, 2, 2, u"x", 1);
    EXPECT_EQ(s.At(2, 2), 0x000000u);
    DeleteDC(dc);
}

TEST_F(TextTest, TextIsClippedToTheRectangle) {
    platform::Surface s(40, 40);
    s.Fill(0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(s, POINT{}, RECT{0, 0, 40, 40});
    // Six rows cannot hold a 12-pixel character, so the clipped draw must stop by row 5 and the
    // DT_NOCLIP one must go on past it.
    RECT r{0, 0, 40, 6};
    DrawTextW(dc, u"中中中", -1, &r, DT_SINGLELINE);
    Ink ink = InkOf(s);
    EXPECT_GE(ink.top, 0);
    EXPECT_LT(ink.bottom, 6);
    s.Fill(0xFFFFFF);
    DrawTextW(dc, u"中中中", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GE(InkOf(s).bottom, 8);
    DeleteDC(dc);
}

}  // namespace

namespace {

LOGFONTW SystemFont(int height, int weight = FW_NORMAL) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    const char16_t face[] = u"System";
    // The range runs to the end of the array and so copies the terminating NUL too.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

// Fonts made for one paint and deleted after it must not rasterise again; a font still
// in use keeps its glyphs whatever other fonts come and go.
TEST(GlyphCacheTest, FontsThatDrawAlikeShareGlyphsThatLastAsLongAsAFontHoldsThem) {
    const auto a = platform::Font::Create(SystemFont(-12));
    const auto b = platform::Font::Create(SystemFont(-12));
    // Comparing addresses, not contents, shows that both fonts hand out the same stored glyph.
    EXPECT_EQ(&a->GetGlyph(U'中'), &b->GetGlyph(U'中'));
    const auto bold = platform::Font::Create(SystemFont(-12, FW_BOLD));
    EXPECT_NE(&bold->GetGlyph(U'中'), &a->GetGlyph(U'中'));
    // A positive height equal to the first font's cell height must lead back to an em of 12 and
    // the same glyphs.
    const auto cell = platform::Font::Create(SystemFont(a->metrics().height));
    EXPECT_EQ(cell->metrics().em, 12) << "a cell height names the same size";
    EXPECT_EQ(&cell->GetGlyph(U'中'), &a->GetGlyph(U'中'));

    const std::vector<std::uint8_t> coverage = a->GetGlyph(U'x').coverage;
    ASSERT_FALSE(coverage.empty());
    // Sixty short-lived fonts, asked for with heights from -21 to -80 and each released at the end
    // of its statement, come and go while the first font still holds its glyphs.
    for (int height = 1; height <= 60; ++height)
        platform::Font::Create(SystemFont(-height - 20))->GetGlyph(U'x');
    EXPECT_EQ(a->GetGlyph(U'x').coverage, coverage);
    EXPECT_EQ(a->metrics().em, 12);
}

}  // namespace
