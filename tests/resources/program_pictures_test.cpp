/*
 * Checks the bitmaps, the icon and the dialog templates of the program's resources against fixed
 * sizes, pixels and layouts. The fixture registers the resources under a module handle before each
 * test and takes them away after it, so lookups by id belong in between. Lock fetches a resource's
 * bytes, and Bitmap decodes a packed DIB from them into a Dib that still points into those bytes.
 * One test goes through LoadBitmapW instead, and the icon and dialog tests read the locked bytes
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "windows.h"
#include "winres.h"

namespace {

// A bitmap resource read straight from its packed DIB.
struct Dib {
    // A bitmap that was not found keeps these zeros. Check the size before calling At, which
    // divides by a number taken from bits and reads through pixels.
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<std::uint32_t> table;  // 0x00RRGGBB
    const std::uint8_t* pixels = nullptr;

    // 0x00RRGGBB of pixel (x, y), y from the top.
    std::uint32_t At(int x, int y) const {
        // Rows are padded to a multiple of 4 bytes: 62 pixels of 1 bit give 93 / 32 = 2 words, so
        // 8 bytes.
        const int stride = ((width * bits + 31) / 32) * 4;
        // The bottom row is stored first, so y = 0 is the last row in memory.
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(stride) * (height - 1 - y);
        if (bits == 24) {
            const std::uint8_t* p = row + 3 * x;
            // The bytes lie in the order blue, green, red.
            return static_cast<std::uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
        }
        const int perByte = 8 / bits;
        // The leftmost pixel has the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        const int shift = 8 - bits * (x % perByte + 1);
        const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
        return table.at(static_cast<std::size_t>(index));
    }
    bool White(int x, int y) const { return At(x, y) == 0xFFFFFFu; }
};

// Little-endian, byte by byte, so p needs no alignment.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
}

class ProgramPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::RegisterModuleResources(kModule, &orlivan::ProgramResources()));
    }
    void TearDown() override { platform::UnregisterModuleResources(kModule); }

    // Null when there is no such resource, and *size is then left as it was, so callers start it
    // at 0.
    const std::uint8_t* Lock(WORD id, LPCWSTR type, DWORD* size) {
        HRSRC found = FindResourceW(kModule, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) return nullptr;
        *size = SizeofResource(kModule, found);
        return static_cast<const std::uint8_t*>(LockResource(LoadResource(kModule, found)));
    }

    Dib Bitmap(WORD id) {
        DWORD size = 0;
        const std::uint8_t* p = Lock(id, RT_BITMAP, &size);
        Dib dib;
        if (p == nullptr || size < 40) return dib;
        dib.width = static_cast<int>(U32(p + 4));
        dib.height = static_cast<int>(U32(p + 8));
        dib.bits = p[14];
        std::uint32_t colours = U32(p + 32);
        // A count of 0 stands for a full table: 2 entries at 1 bit, 16 at 4 bits. Above 8 bits the
        // pixels hold colours themselves and no table is read.
        if (dib.bits <= 8 && colours == 0) colours = 1u << dib.bits;
        if (dib.bits > 8) colours = 0;
        for (std::uint32_t i = 0; i < colours; ++i)
            dib.table.push_back(U32(p + 40 + 4 * i) & 0xFFFFFF);
        dib.pixels = p + 40 + 4 * colours;
        const int stride = ((dib.width * dib.bits + 31) / 32) * 4;
        // Nothing may be missing or left over: bitmap 203 with its 2 colours has 40 + 8 + 8 * 12 =
        // 144 bytes.
        EXPECT_EQ(size, 40 + 4 * colours + static_cast<DWORD>(stride * dib.height)) << id;
        return dib;
    }

    const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x9200});
};

TEST_F(ProgramPicturesTest, StripsHaveTheirSizesAndDepths) {
    // The widths follow from the cells: 62 is ten digits of 6 and a colon of 2, 92 is ten of 9 and
    // 2, 168 is eight tiles of 21.
    struct Case {
        WORD id;
        int width, height, bits;
    } cases[] = {
        {203, 62, 12, 1},    // "Time16.bmp"
        {204, 92, 16, 1},    // "Time22.bmp"
        {205, 168, 21, 24},  // "Main21.bmp"
        {206, 14, 5, 4},     // "Week2.bmp"
    };
    for (const Case& c : cases) {
        const Dib dib = Bitmap(c.id);
        EXPECT_EQ(dib.width, c.width) << c.id;
        EXPECT_EQ(dib.height, c.height) << c.id;
        EXPECT_EQ(dib.bits, c.bits) << c.id;
    }
}

// What the tray clock gets from LoadBitmapW: the digit strips stay one bit per pixel.
TEST_F(ProgramPicturesTest, DigitStripsLoadAsMonochromeBitmaps) {
    for (WORD id : {WORD{203}, WORD{204}}) {
        HBITMAP bitmap = LoadBitmapW(kModule, MAKEINTRESOURCEW(id));
        ASSERT_NE(bitmap, nullptr) << id;
        BITMAP bm = {};
        ASSERT_NE(GetObjectW(bitmap, sizeof bm, &bm), 0);
        EXPECT_EQ(bm.bmWidth, id == 203 ? 62 : 92);
        EXPECT_EQ(bm.bmHeight, id == 203 ? 12 : 16);
        EXPECT_EQ(bm.bmBitsPixel, 1);
        DeleteObject(bitmap);
    }
}

// The weekday strip is exactly these pixels: Sunday's 7, then 1 to 6.
TEST_F(ProgramPicturesTest, WeekdayStripHasItsPixels) {
    // Each digit takes two columns: the first is the 7, with ## above four .#; # is white, . is
    // black.
    const char* rows[] = {"##.###########", ".#.#.#.####.#.", ".#.###########", ".#.##..#.#.###",
                          ".#.#####.#####"};
    const Dib dib = Bitmap(206);
    ASSERT_EQ(dib.width, 14);
    ASSERT_EQ(dib.height, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(dib.At(x, y), rows[y][x] == '#' ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

// Seven-segment digits fill their cells: the 8 reaches every edge of its cell; every digit
// differs from every other; the colon is two 2 × 2 dots and nothing else.
TEST_F(ProgramPicturesTest, DigitStripsHoldTenDigitsAndAColon) {
    // cell is the width of one digit: digit d begins at x = d * cell and the colon at 10 * cell.
    // dotRows are the rows in which the colon is lit.
    struct Case {
        WORD id;
        int cell, height;
        std::set<int> dotRows;
    } cases[] = {
        {203, 6, 12, {3, 4, 7, 8}},
        {204, 9, 16, {4, 5, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        const Dib dib = Bitmap(c.id);
        ASSERT_EQ(dib.height, c.height);
        ASSERT_EQ(dib.table, (std::vector<std::uint32_t>{0x000000u, 0xFFFFFFu}));
        // A set drops duplicates, so ten entries mean that no two digits look the same.
        std::set<std::string> glyphs;
        for (int d = 0; d < 10; ++d) {
            std::string glyph;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.cell; ++x) glyph += dib.White(d * c.cell + x, y) ? '#' : '.';
            }
            glyphs.insert(glyph);
        }
        EXPECT_EQ(glyphs.size(), 10u);
        // One white pixel on an edge is enough. In bitmap 203 the 8 spans x = 48 to 53.
        bool top = false, bottom = false, left = false, right = false;
        for (int x = 0; x < c.cell; ++x) {
            top |= dib.White(8 * c.cell + x, 0);
            bottom |= dib.White(8 * c.cell + x, c.height - 1);
        }
        for (int y = 0; y < c.height; ++y) {
            left |= dib.White(8 * c.cell, y);
            right |= dib.White(8 * c.cell + c.cell - 1, y);
        }
        EXPECT_TRUE(top && bottom && left && right);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 10 * c.cell; x < 10 * c.cell + 2; ++x) {
                EXPECT_EQ(dib.White(x, y), c.dotRows.count(y) == 1) << x << "," << y;
            }
        }
    }
}

// Each list tile is its own mask, so white is see-through: every tile shows something, and
// its corners let the row's background through.
TEST_F(ProgramPicturesTest, ListTilesAreDrawnOnSeeThroughWhite) {
    const Dib dib = Bitmap(205);
    ASSERT_EQ(dib.width, 168);
    for (int tile = 0; tile < 8; ++tile) {
        int opaque = 0;
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 21; ++x) opaque += dib.White(21 * tile + x, y) ? 0 : 1;
        }
        // Of a tile's 441 pixels, 61 to 400 must be opaque: neither nearly empty nor nearly full.
        EXPECT_GT(opaque, 60) << "tile " << tile;
        EXPECT_LT(opaque, 21 * 21 - 40) << "tile " << tile;
        EXPECT_TRUE(dib.White(21 * tile, 0) && dib.White(21 * tile + 20, 0) &&
                    dib.White(21 * tile, 20) && dib.White(21 * tile + 20, 20))
            << "tile " << tile;
    }
}

TEST_F(ProgramPicturesTest, ProgramIconHasThirtyTwoAndSixteenPixelImages) {
    DWORD size = 0;
    const std::uint8_t* ico = Lock(105, RT_GROUP_ICON, &size);
    ASSERT_NE(ico, nullptr);
    // Room for a 6-byte header and two entries of 16 bytes; byte 4 is the image count, and each
    // entry begins with width and height, at 6 and 22.
    ASSERT_GE(size, 6u + 32u);
    ASSERT_EQ(ico[4], 2);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[6 + 16], 16);
    EXPECT_EQ(ico[6 + 16 + 1], 16);
}

TEST_F(ProgramPicturesTest, AboutAndMessageTemplates) {
    DWORD size = 0;
    // The resource holds a ready DLGTEMPLATE with pointers and an item list, not Windows' packed
    // layout, so a cast is enough to read it.
    const auto* about = reinterpret_cast<const DLGTEMPLATE*>(Lock(103, RT_DIALOG, &size));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->caption, nullptr);
    EXPECT_EQ(about->pointSize, 9);
    EXPECT_EQ(std::u16string(about->typeface), u"System");
    EXPECT_EQ(about->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    ASSERT_EQ(about->cdit, 3);
    const DLGITEMTEMPLATE& icon = about->items[0];
    EXPECT_EQ((std::vector<int>{icon.x, icon.y, icon.cx, icon.cy}),
              (std::vector<int>{6, 6, 20, 20}));
    // The type is a number in the low bits, not a set of flags, so the mask comes first; SS_LEFT
    // is 0 and could not be tested otherwise.
    EXPECT_EQ(icon.style & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
    EXPECT_EQ(icon.titleResource, 105);
    const DLGITEMTEMPLATE& name = about->items[1];
    EXPECT_EQ((std::vector<int>{name.x, name.y, name.cx, name.cy}),
              (std::vector<int>{42, 12, 84, 9}));
    EXPECT_EQ(std::u16string(name.title), u"鸣钟精灵 3.5 正式版");
    EXPECT_NE(name.style & SS_CENTERIMAGE, 0u) << "centred vertically";
    const DLGITEMTEMPLATE& lines = about->items[2];
    EXPECT_EQ((std::vector<int>{lines.x, lines.y, lines.cx, lines.cy}),
              (std::vector<int>{6, 30, 120, 84}));
    EXPECT_EQ(lines.style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
    // Three lines, each followed by a blank one.
    const std::u16string text = lines.title;
    std::size_t breaks = 0;
    // Each search starts after both characters of the last hit, so no break is counted twice;
    // three lines with a blank one between them give 2.
    for (std::size_t at = text.find(u"\n\n"); at != std::u16string::npos;
         at = text.find(u"\n\n", at + 2))
        ++breaks;
    EXPECT_EQ(breaks, 2u);

    const auto* msg = reinterpret_cast<const DLGTEMPLATE*>(Lock(134, RT_DIALOG, &size));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->caption, nullptr);
    EXPECT_EQ(msg->cx, 108);
    EXPECT_EQ(msg->cy, 119);
    EXPECT_EQ(msg->pointSize, 9);
    EXPECT_EQ(std::u16string(msg->typeface), u"System");
    ASSERT_EQ(msg->cdit, 1);
    EXPECT_EQ(msg->items[0].id, 1045);
    EXPECT_EQ(std::u16string(msg->items[0].windowClass), u"Static");
    EXPECT_EQ(msg->items[0].title, nullptr);
    EXPECT_EQ(msg->items[0].style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
}

}  // namespace
