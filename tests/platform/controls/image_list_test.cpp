/*
 * Exercises the image list functions by filling lists with generated bitmaps or icons, drawing
 * them onto a red Canvas and reading single pixels back. Red at a pixel therefore means that the
 * image let the background through, and another colour means that something was drawn there. Tests
 * delete their bitmaps, icons and lists themselves, because the LeakCheckedTest base compares the
 * handle counts after the test. The later tests turn to refused input: stale handles, indexes out
 * of range and bitmaps that do not exist.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "commctrl.h"
#include "tests/platform/controls/controls_test_support.h"
#include "wingdi.h"

namespace {

using controls_test::Canvas;
using controls_test::LeakCheckedTest;
using controls_test::MakeBitmap;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

// Tile i of a strip of 21-pixel tiles: a white frame around a square of colour 0x10 * (i+1).
std::uint32_t TilePixel(int x, int y) {
    // The frame is 3 pixels wide, which leaves a 15 by 15 square inside. For example x = 94, y =
    // 10 falls in tile 4 at column 10, inside the frame, and gives 0x50.
    int i = x / 21;
    int tx = x % 21;
    bool frame = tx < 3 || tx > 17 || y < 3 || y > 17;
    return frame ? kWhite : static_cast<std::uint32_t>(0x10 * (i + 1));
}

class ImageListTest : public LeakCheckedTest {};

// Both sizes must be positive, and a width of 5000 is refused as well. A list that was created
// starts with no images and reports the size it was given.
TEST_F(ImageListTest, CreateRefusesUnusableSizes) {
    struct Case {
        int cx, cy;
        bool ok;
    };
    const Case cases[] = {{21, 21, true}, {1, 1, true},   {0, 21, false},
                          {21, 0, false}, {-5, 5, false}, {5000, 5, false}};
    for (const Case& c : cases) {
        HIMAGELIST list = ImageList_Create(c.cx, c.cy, ILC_MASK | ILC_PALETTE, 6, 0);
        EXPECT_EQ(list != nullptr, c.ok) << c.cx << "x" << c.cy;
        // A refused size leaves nothing to query or destroy.
        if (list == nullptr) continue;
        int cx = 0, cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
        EXPECT_EQ(ImageList_GetImageCount(list), 0);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
}

TEST_F(ImageListTest, AddCutsAStripIntoImagesOfTheListsWidth) {
    struct Case {
        int stripWidth;
        int firstIndex;  // of the second add
        int added;
    };
    // A strip narrower than one image adds nothing; a remainder is dropped.
    const Case cases[] = {{168, 8, 8}, {21, 1, 1}, {50, 2, 2}, {20, -1, 0}};
    // The same strip is added twice, first without a mask and then as its own mask. The second add
    // starts where the first ended: a strip 50 wide holds two whole tiles, its last 8 columns are
    // dropped, and the second add returns 2. With a width of 20 both adds return -1 and the count
    // stays 0.
    for (const Case& c : cases) {
        HIMAGELIST list = ImageList_Create(21, 21, ILC_MASK | ILC_PALETTE, 6, 0);
        HBITMAP strip = MakeBitmap(c.stripWidth, 21, TilePixel);
        int first = ImageList_Add(list, strip, nullptr);
        EXPECT_EQ(first, c.added > 0 ? 0 : -1) << c.stripWidth;
        EXPECT_EQ(ImageList_Add(list, strip, strip), c.firstIndex) << c.stripWidth;
        EXPECT_EQ(ImageList_GetImageCount(list), 2 * c.added) << c.stripWidth;
        DeleteObject(strip);
        ImageList_Destroy(list);
    }
}

// White in a colour mask marks see-through pixels. The inside of a tile is not black either, yet
// it has to count as opaque, or the squares would vanish together with their frames.
TEST_F(ImageListTest, AColourCopyOfTheTileAsMaskMakesItsWhiteSeeThrough) {
    HIMAGELIST list = ImageList_Create(21, 21, ILC_MASK | ILC_PALETTE, 6, 0);
    HBITMAP strip = MakeBitmap(168, 21, TilePixel);
    // Tile by tile, with the tile as its own mask, as the main list builds its images.
    for (int i = 0; i < 8; ++i) {
        HBITMAP tile = MakeBitmap(21, 21, [i](int x, int y) { return TilePixel(21 * i + x, y); });
        EXPECT_EQ(ImageList_Add(list, tile, tile), i);
        // Deleted before anything is drawn, so the pixel checks below hold only if the list keeps
        // its own copy.
        DeleteObject(tile);
    }
    DeleteObject(strip);

    // Drawn at (2, 3), the 21-pixel image covers x 2 to 22 and y 3 to 23, so (23, 3) is the first
    // column beyond it. Canvas pixel (5, 6) is tile pixel (3, 3), the first one inside the frame.
    Canvas canvas(30, 30, kRed);
    ASSERT_TRUE(ImageList_Draw(list, 4, canvas.dc(), 2, 3, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(2, 3), kRed) << "the white frame shows what is below";
    EXPECT_EQ(canvas.At(22, 23), kRed);
    EXPECT_EQ(canvas.At(2 + 10, 3 + 10), 0x50u) << "the inside of tile 4";
    EXPECT_EQ(canvas.At(2 + 3, 3 + 3), 0x50u);
    EXPECT_EQ(canvas.At(0, 0), kRed) << "nothing outside the image";
    EXPECT_EQ(canvas.At(23, 3), kRed);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, DrawStylesAndLists) {
    // Image: left half black, right half green; mask: the top row see-through.
    HBITMAP image = MakeBitmap(4, 4, [](int x, int) { return x < 2 ? 0x000000u : 0x00FF00u; });
    HBITMAP mask = MakeBitmap(4, 4, [](int, int y) { return y == 0 ? kWhite : 0u; });
    struct Case {
        const char* name;
        UINT flags;
        UINT style;
        COLORREF bk;
        std::uint32_t top;      // pixel (3, 0): see-through in masked lists
        std::uint32_t body;     // pixel (3, 2)
        std::uint32_t blackAt;  // pixel (0, 2)
    };
    const Case cases[] = {
        {"masked, transparent", ILC_MASK, ILD_TRANSPARENT, CLR_NONE, kRed, 0x00FF00, 0},
        {"masked, normal without background", ILC_MASK, ILD_NORMAL, CLR_NONE, kRed, 0x00FF00, 0},
        {"masked, normal with background", ILC_MASK, ILD_NORMAL, RGB(0, 0, 255), 0x0000FF, 0x00FF00,
         0},
        {"masked, image only", ILC_MASK, ILD_IMAGE, CLR_NONE, 0x00FF00, 0x00FF00, 0},
        {"masked, the mask", ILC_MASK, ILD_MASK, CLR_NONE, kWhite, 0, 0},
        {"unmasked list draws opaque", ILC_COLOR, ILD_TRANSPARENT, CLR_NONE, 0x00FF00, 0x00FF00, 0},
    };
    // Each case gets a new list and a new red canvas, so pixels drawn by an earlier case cannot
    // satisfy a later one. Pixel (3, 0) tells the styles apart: it stays red without a background
    // colour, turns blue with one, shows the image's green when the mask is ignored and is white
    // when the mask itself is drawn.
    for (const Case& c : cases) {
        HIMAGELIST list = ImageList_Create(4, 4, c.flags, 1, 1);
        ImageList_SetBkColor(list, c.bk);
        EXPECT_EQ(ImageList_GetBkColor(list), c.bk) << c.name;
        ASSERT_EQ(ImageList_Add(list, image, mask), 0) << c.name;
        Canvas canvas(4, 4, kRed);
        ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, c.style)) << c.name;
        EXPECT_EQ(canvas.At(3, 0), c.top) << c.name;
        EXPECT_EQ(canvas.At(3, 2), c.body) << c.name;
        EXPECT_EQ(canvas.At(0, 2), c.blackAt) << c.name << ": black stays black, not see-through";
        ImageList_Destroy(list);
    }
    DeleteObject(image);
    DeleteObject(mask);
}

TEST_F(ImageListTest, MonochromeMaskAndKeyedColour) {
    // 1-bit mask: bit set (white) = see-through. Left column set.
    const BYTE rows[4][2] = {{0x80, 0}, {0x80, 0}, {0x80, 0}, {0x80, 0}};
    // CreateBitmap takes rows padded to 16 bits, hence the second byte of a row only 4 pixels
    // wide. In 0x80 the highest bit is the leftmost pixel.
    HBITMAP mono = CreateBitmap(4, 4, 1, 1, rows);
    HBITMAP image = MakeBitmap(4, 4, [](int x, int) { return x == 3 ? 0xFF00FFu : 0x123456u; });
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    ASSERT_EQ(ImageList_Add(list, image, mono), 0);
    // No mask is passed here: the see-through pixels come from the key colour, which is column 3
    // of the image.
    ASSERT_EQ(ImageList_AddMasked(list, image, RGB(0xFF, 0x00, 0xFF)), 1);

    // The images lie side by side, so canvas column 4 is column 0 of the second image and column 7
    // is its keyed column 3. Column 0 is see-through in the first image but opaque in the second.
    Canvas canvas(8, 4, kRed);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(list, 1, canvas.dc(), 4, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.At(0, 1), kRed);
    EXPECT_EQ(canvas.At(1, 1), 0x123456u);
    EXPECT_EQ(canvas.At(3, 1), 0xFF00FFu);
    EXPECT_EQ(canvas.At(4, 1), 0x123456u);
    EXPECT_EQ(canvas.At(7, 1), kRed) << "the key colour is see-through";

    // The keyed pixels are black in the image itself.
    Canvas plain(4, 4, kRed);
    // ILD_IMAGE leaves the mask out and so shows what the list stores under the keyed pixels.
    ImageList_Draw(list, 1, plain.dc(), 0, 0, ILD_IMAGE);
    EXPECT_EQ(plain.At(3, 1), 0u);

    ImageList_Destroy(list);
    DeleteObject(image);
    DeleteObject(mono);
}

TEST_F(ImageListTest, IconsAreScaledIntoTheList) {
    HBITMAP color = MakeBitmap(8, 8, [](int, int) { return 0x0000FFu; });
    HBITMAP mask = MakeBitmap(8, 8, [](int x, int) { return x < 4 ? kWhite : 0u; });
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so they can go before it is used.
    DeleteObject(color);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);

    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    // Replacing an existing index overwrites it, so the count stays 1; an index beyond the end is
    // refused, not appended.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    Canvas canvas(4, 4, kRed);
    // Halving 8 pixels to 4 maps the see-through columns 0 to 3 onto columns 0 and 1. No
    // background colour was set, so even ILD_NORMAL leaves the canvas visible there.
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 3), kRed);
    EXPECT_EQ(canvas.At(2, 0), 0x0000FFu);
    ImageList_Destroy(list);
    DestroyIcon(icon);
}

TEST_F(ImageListTest, RemoveAndStaleHandles) {
    HIMAGELIST list = ImageList_Create(21, 21, ILC_MASK, 6, 0);
    HBITMAP strip = MakeBitmap(168, 21, TilePixel);
    ImageList_Add(list, strip, strip);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 7);
    // Seven images are left with indexes 0 to 6, so 7 is the first one refused.
    EXPECT_FALSE(ImageList_Remove(list, 7));
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    Canvas canvas(4, 4, kRed);
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));

    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is dead now: everything refuses it instead of following it.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Add(list, strip, strip), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int cx = 0, cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Destroy(nullptr));
    EXPECT_EQ(ImageList_Add(nullptr, strip, nullptr), -1);
    // Kept until here because the calls on the dead handle need a valid bitmap: their failure must
    // come from the list.
    DeleteObject(strip);
}

TEST_F(ImageListTest, BadBitmapsAddNothing) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    // A number that was not obtained from any create call stands in for a broken handle.
    auto bogus = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(0x1234));
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_Add(list, bogus, nullptr), -1);
    HBITMAP image = MakeBitmap(4, 4, [](int, int) { return 0u; });
    // The image is good and just the mask is bad, yet nothing may be added, not even the colour
    // half.
    EXPECT_EQ(ImageList_Add(list, image, bogus), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(image);
    ImageList_Destroy(list);
}

}  // namespace
