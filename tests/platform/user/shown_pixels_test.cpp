// What the screen shows of a window while its thread draws, and once it has finished.
#include "platform/user/shown_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ShownPixels;
using platform::Surface;

// Row `y` of what is shown, as wide as the extent.
std::vector<std::uint32_t> ShownRow(const ShownPixels& shown, const Surface& surface, int y) {
    // The width comes from shown, not from the surface passed in: while a replaced surface is
    // still shown at its old size, the row is 4 pixels wide although the new surface has 8.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(shown.width()));
    shown.CopyRow(surface, y, 0, shown.width(), row.data());
    return row;
}

// The right and bottom edges are exclusive, so RECT{2, 1, 5, 3} fills columns 2 to 4 of rows 1 and
// 2. It writes to the surface alone; the kept pixels depend on an earlier BeforeDrawing, or on a
// Present that was told a context is still open.
void Paint(Surface& surface, const RECT& box, std::uint32_t colour) {
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x) surface.Set(x, y, colour);
}

constexpr std::uint32_t kOld = 0x111111;
constexpr std::uint32_t kNew = 0x222222;

// A window of 8 x 4 pixels in kOld, presented and shown.
struct ShownWindow {
    ShownWindow() {
        Paint(surface, RECT{0, 0, 8, 4}, kOld);
        shown.Present(surface, false);
    }
    Surface surface{8, 4};
    ShownPixels shown;
};

TEST(ShownPixelsTest, NothingIsShownUntilTheFirstPresentation) {
    Surface surface(8, 4);
    ShownPixels shown;
    // Announced drawing alone must not make the window count as shown; the extent is checked only
    // after Present.
    shown.BeforeDrawing(surface, RECT{0, 0, 8, 4});
    EXPECT_FALSE(shown.shown());
    shown.Present(surface, false);
    EXPECT_TRUE(shown.shown());
    EXPECT_EQ(shown.width(), 8);
    EXPECT_EQ(shown.height(), 4);
}

TEST(ShownPixelsTest, WhatIsBeingDrawnShowsAsItWasUntilPresentedAndTheRestFromTheSurface) {
    ShownWindow w;
    Surface& surface = w.surface;
    ShownPixels& shown = w.shown;

    shown.BeforeDrawing(surface, RECT{2, 1, 5, 3});
    Paint(surface, RECT{2, 1, 5, 3}, kNew);
    const std::vector<std::uint32_t> allOld(8, kOld);
    // Columns 0-1 and 5-7 were never painted and columns 2-4 are kNew on the surface by now, so
    // eight kOld pixels prove that the middle comes from the kept copy.
    EXPECT_EQ(ShownRow(shown, surface, 1), allOld) << "left, kept and right parts of one row";
    std::uint32_t middle = 0;
    // The two numbers after the row are a start and an exclusive end: 3 to 4 is one pixel, all
    // that middle has room for.
    shown.CopyRow(surface, 2, 3, 4, &middle);
    EXPECT_EQ(middle, kOld) << "a span wholly inside what is kept";

    shown.Present(surface, false);
    EXPECT_EQ(ShownRow(shown, surface, 1),
              (std::vector<std::uint32_t>{kOld, kOld, kNew, kNew, kNew, kOld, kOld, kOld}));
}

TEST(ShownPixelsTest, DrawingThatGrowsKeepsWhatWasShownNotWhatWasDrawnMeanwhile) {
    ShownWindow w;
    Surface& surface = w.surface;
    ShownPixels& shown = w.shown;

    shown.BeforeDrawing(surface, RECT{0, 0, 2, 2});
    Paint(surface, RECT{0, 0, 2, 2}, kNew);
    // The first corner already holds kNew on the surface. Growing the box must not copy that
    // corner again, or rows 0 and 1 would read as kNew in columns 0 and 1.
    shown.BeforeDrawing(surface, RECT{6, 2, 8, 4});  // the kept box now spans both corners
    Paint(surface, RECT{6, 2, 8, 4}, kNew);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(ShownRow(shown, surface, y), std::vector<std::uint32_t>(8, kOld)) << y;
}

TEST(ShownPixelsTest, AContextStillOpenAtPresentationKeepsItsAreaAside) {
    ShownWindow w;
    Surface& surface = w.surface;
    ShownPixels& shown = w.shown;

    shown.BeforeDrawing(surface, RECT{0, 0, 4, 4});
    Paint(surface, RECT{0, 0, 4, 4}, kNew);
    // With true, the presentation itself has to set the area aside again, because the Paint that
    // follows comes without another BeforeDrawing.
    shown.Present(surface, true);
    EXPECT_EQ(ShownRow(shown, surface, 0)[0], kNew) << "what was drawn before is shown";
    Paint(surface, RECT{0, 0, 4, 4}, 0x333333);
    EXPECT_EQ(ShownRow(shown, surface, 0)[0], kNew) << "what is drawn after waits";
    shown.Present(surface, false);
    EXPECT_EQ(ShownRow(shown, surface, 0)[0], 0x333333u);
}

TEST(ShownPixelsTest, AContextOpenBeforeTheFirstPresentationKeepsTheWholeWindowAside) {
    Surface surface(8, 4);
    ShownPixels shown;
    Paint(surface, RECT{0, 0, 8, 4}, kOld);
    // No BeforeDrawing came first, so no smaller area is known. The later Paint touches only
    // columns 5-7 of row 3, and that row must still read as kOld throughout.
    shown.Present(surface, true);
    Paint(surface, RECT{5, 3, 8, 4}, kNew);
    EXPECT_EQ(ShownRow(shown, surface, 3), std::vector<std::uint32_t>(8, kOld));
}

TEST(ShownPixelsTest, AReplacedSurfaceIsShownAtItsOldSizeUntilTheLargerOneIsPresented) {
    Surface small(4, 2);
    Paint(small, RECT{0, 0, 4, 2}, kOld);
    ShownPixels shown;
    shown.Present(small, false);

    // This has to run while the small surface still holds the shown pixels. From here on CopyRow
    // is given the large one, whose row 1 is all kNew, and must still return four kOld pixels.
    shown.BeforeReplacing(small);
    Surface large(8, 4);
    Paint(large, RECT{0, 0, 8, 4}, kNew);
    EXPECT_EQ(shown.width(), 4);
    EXPECT_EQ(ShownRow(shown, large, 1), std::vector<std::uint32_t>(4, kOld));
    shown.Present(large, false);
    EXPECT_EQ(shown.width(), 8);
    EXPECT_EQ(ShownRow(shown, large, 3), std::vector<std::uint32_t>(8, kNew));
}

}  // namespace
