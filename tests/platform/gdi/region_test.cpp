/*
 * Checks how regions combine, move and limit drawing, using small rectangles whose results can be
 * worked out by hand. Region results are judged by the kind that the calls return, by the bounding
 * box and by points inside and outside; clipping and filling are judged by the pixels of a DIB.
 * Left and top edges belong to a rectangle, right and bottom edges do not. Regions are counted
 * handles, so each test deletes those it creates.
 */
#include <gtest/gtest.h>

#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::Dib;
using gdi_test::GdiTest;

class RegionTest : public GdiTest {};

struct CombineCase {
    const char* name;
    int mode;
    // The kind of region expected from both CombineRgn and GetRgnBox: empty, a single rectangle,
    // or anything more involved.
    int result;
    RECT box;
    // Points expected inside and outside the result.
    POINT in[3];
    POINT out[3];
};

TEST_F(RegionTest, CombinesTwoOverlappingRectangles) {
    // a = (0,0)-(10,10), b = (5,5)-(15,15).
    const CombineCase cases[] = {
        {"or",
         RGN_OR,
         COMPLEXREGION,
         {0, 0, 15, 15},
         {{0, 0}, {14, 14}, {7, 7}},
         {{14, 0}, {0, 14}, {15, 15}}},
        {"and",
         RGN_AND,
         SIMPLEREGION,
         {5, 5, 10, 10},
         {{5, 5}, {9, 9}, {7, 7}},
         {{4, 4}, {10, 10}, {0, 0}}},
        {"diff",
         RGN_DIFF,
         COMPLEXREGION,
         {0, 0, 10, 10},
         {{0, 0}, {9, 4}, {4, 9}},
         {{5, 5}, {9, 9}, {12, 12}}},
        {"xor",
         RGN_XOR,
         COMPLEXREGION,
         {0, 0, 15, 15},
         {{0, 0}, {14, 14}, {12, 6}},
         {{7, 7}, {14, 0}, {5, 5}}},
        {"copy",
         RGN_COPY,
         SIMPLEREGION,
         {0, 0, 10, 10},
         {{0, 0}, {9, 9}, {5, 5}},
         {{10, 10}, {12, 12}, {-1, 0}}},
    };
    // The box alone does not tell the shapes apart, hence the points. With "diff", a loses
    // (5,5)-(10,10) and becomes an L: its box is still (0,0)-(10,10), but (9, 9) is outside. With
    // "copy", b is ignored.
    for (const CombineCase& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn replaces the contents of an existing region and does not create one, so an
        // empty one is made first.
        HRGN dst = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.result) << c.name;
        RECT box;
        EXPECT_EQ(GetRgnBox(dst, &box), c.result) << c.name;
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        for (const POINT& p : c.in)
            EXPECT_TRUE(PtInRegion(dst, p.x, p.y)) << c.name << " " << p.x << "," << p.y;
        for (const POINT& p : c.out)
            EXPECT_FALSE(PtInRegion(dst, p.x, p.y)) << c.name << " " << p.x << "," << p.y;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(dst);
    }
}

TEST_F(RegionTest, AdjacentRectanglesMergeIntoOne) {
    HRGN a = CreateRectRgn(0, 0, 10, 5);
    HRGN b = CreateRectRgn(0, 5, 10, 10);
    // Rows 0 to 4 and rows 5 to 9 have the same left and right edges and touch without a gap, so
    // the union is a single rectangle and must be reported as one.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);  // the destination may be a source
    HRGN whole = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(a, whole));
    // Subtracting an equal region leaves nothing. The handle stays valid, though empty, and must
    // still be deleted.
    EXPECT_EQ(CombineRgn(a, a, whole, RGN_DIFF), NULLREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(whole);
}

TEST_F(RegionTest, GrowingSquaresOfTheOpeningAnimation) {
    // k = 0 is an empty square at the centre; the last step is the whole client area.
    const int w = 240, h = 266;
    HRGN r = CreateRectRgn(w / 2, h / 2, w / 2, h / 2);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
    EXPECT_FALSE(PtInRegion(r, w / 2, h / 2));
    // Changes the region behind the same handle. The centre is (120, 133), so the square is
    // (117,130)-(123,136): 117 is inside and 123 is not.
    EXPECT_TRUE(SetRectRgn(r, w / 2 - 3, h / 2 - 3, w / 2 + 3, h / 2 + 3));
    EXPECT_TRUE(PtInRegion(r, w / 2 - 3, h / 2 - 3));
    EXPECT_FALSE(PtInRegion(r, w / 2 + 3, h / 2));
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.right - box.left, 6);
    // Corners given the wrong way round are put right.
    SetRectRgn(r, w, h, 0, 0);
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, h);
    DeleteObject(r);
}

TEST_F(RegionTest, ClipRegionLimitsDrawing) {
    Dib d(10, 10);
    HRGN clip = CreateRectRgn(2, 2, 5, 5);
    HRGN hole = CreateRectRgn(3, 3, 4, 4);
    // Leaves a ring of eight pixels around (3, 3), which no single rectangle can describe.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    EXPECT_EQ(SelectClipRgn(d.dc(), clip), COMPLEXREGION);
    DeleteObject(clip);  // the context keeps its own copy
    DeleteObject(hole);
    RECT all{0, 0, 10, 10};
    FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(d.Pixel32(2, 2), 0xFFFFFFu);
    EXPECT_EQ(d.Pixel32(4, 4), 0xFFFFFFu);
    EXPECT_EQ(d.Pixel32(3, 3), 0x000000u);
    EXPECT_EQ(d.Pixel32(5, 5), 0x000000u);
    EXPECT_EQ(d.Pixel32(1, 2), 0x000000u);
    RECT box;
    // The clip box encloses the ring, hole included, so its edges are those of the 3 x 3 square.
    EXPECT_EQ(GetClipBox(d.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);
    // A null region removes the clipping, so the next fill reaches the whole bitmap.
    SelectClipRgn(d.dc(), nullptr);
    FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(d.Pixel32(0, 0), 0x808080u);
    IntersectClipRect(d.dc(), 0, 0, 5, 10);
    // The first call keeps columns 0 to 4, and this one takes rows 0 to 4 away from them. Only x 0
    // to 4 with y 5 to 9 can still be painted, so (0, 6) turns black while (0, 0) and (6, 6) stay
    // grey.
    ExcludeClipRect(d.dc(), 0, 0, 5, 5);
    FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(d.Pixel32(0, 0), 0x808080u);
    EXPECT_EQ(d.Pixel32(0, 6), 0x000000u);
    EXPECT_EQ(d.Pixel32(6, 6), 0x808080u);
}

TEST_F(RegionTest, FillRgnAndOffsetRgn) {
    Dib d(6, 6);
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    // Moves the region itself, from (0,0)-(2,2) to (3,3)-(5,5).
    EXPECT_EQ(OffsetRgn(r, 3, 3), SIMPLEREGION);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_TRUE(FillRgn(d.dc(), r, blue));
    EXPECT_EQ(d.Pixel32(3, 3), 0x0000FFu);
    EXPECT_EQ(d.Pixel32(4, 4), 0x0000FFu);
    EXPECT_EQ(d.Pixel32(2, 2), 0u);
    // Shares only the pixel (4, 4) with the region; a partial overlap is enough for RectInRegion.
    RECT probe{4, 4, 9, 9};
    EXPECT_TRUE(RectInRegion(r, &probe));
    DeleteObject(blue);
    DeleteObject(r);
}

}  // namespace
