/*
 * Exercises device contexts and the objects selected into them: where drawing lands, what
 * selection returns, and how long handles stay valid. Contexts come from a surface, the screen, a
 * window provider or memory, and results are checked on the surface behind them or through
 * GetPixel and GetObjectW. The screen surface and the window provider are global settings that
 * refer to a test's local variables, so the tests that set them clear them before returning. Later
 * tests cover the layout of bitmaps, reading rows out, and system colours.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::GdiTest;

class DeviceContextTest : public GdiTest {};

TEST_F(DeviceContextTest, SurfaceContextDrawsAtItsOriginInsideItsClip) {
    // A child window at (10, 20) of a window surface, 30 x 15, partly covered: only its
    // upper 10 rows may be drawn.
    platform::Surface surface(100, 60);
    // The origin and the clip are both given in surface coordinates, and the right and bottom
    // edges are exclusive: columns 10 to 39 and rows 20 to 29 can be drawn.
    HDC dc = platform::CreateSurfaceDC(surface, POINT{10, 20}, RECT{10, 20, 40, 30});
    // Far larger than the clip on each side, so the pixels just outside it would change if
    // clipping failed.
    RECT all{-50, -50, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(surface.At(10, 20), 0xFFFFFFu);
    EXPECT_EQ(surface.At(39, 29), 0xFFFFFFu);
    EXPECT_EQ(surface.At(9, 20), 0u);
    EXPECT_EQ(surface.At(10, 30), 0u);
    EXPECT_EQ(surface.At(40, 25), 0u);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    // The surface keeps 0xRRGGBB, while a COLORREF has red lowest, so RGB(1, 2, 3) appears here as
    // 0x010203.
    EXPECT_EQ(surface.At(10, 20), 0x010203u);
    // Row 11 of the context is row 31 of the surface, and the clip ends at 30.
    EXPECT_EQ(GetPixel(dc, 0, 11), CLR_INVALID);  // below the clip
    RECT box;
    GetClipBox(dc, &box);
    // The clip box is reported relative to the origin: 40 - 10 = 30 and 30 - 20 = 10.
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    DeleteDC(dc);
}

TEST_F(DeviceContextTest, ScreenContextFollowsTheScreenSurface) {
    HDC none = GetDC(nullptr);
    ASSERT_NE(none, nullptr);  // without a screen it draws nowhere, but it exists
    RECT r{0, 0, 5, 5};
    EXPECT_EQ(FillRect(none, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
    HBITMAP compatible = CreateCompatibleBitmap(none, 4, 4);
    BITMAP bm;
    GetObjectW(compatible, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(compatible);
    EXPECT_EQ(ReleaseDC(nullptr, none), 1);

    platform::Surface screen(240, 320);
    platform::SetScreenSurface(&screen);
    HDC dc = GetDC(nullptr);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(screen.At(4, 4), 0xFFFFFFu);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 320);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    // A context can be released once; the second attempt reports failure.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    // The global pointer must be cleared before the local surface goes out of scope.
    platform::SetScreenSurface(nullptr);
}

TEST_F(DeviceContextTest, WindowContextsComeFromTheWindowManager) {
    platform::Surface windowSurface(50, 50);
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000));
    // The lambda holds references to the window and the surface of this test, so it is removed
    // again below.
    platform::SetWindowDCProvider([&](HWND hwnd) -> HDC {
        if (hwnd != window) return nullptr;
        return platform::CreateSurfaceDC(windowSurface, POINT{0, 0}, RECT{0, 0, 50, 50});
    });
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 3, 3, RGB(255, 0, 0));
    EXPECT_EQ(windowSurface.At(3, 3), 0xFF0000u);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // A provider that returns null for an unknown window makes GetDC return null too.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x6000))), nullptr);
    platform::SetWindowDCProvider(nullptr);
    EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(DeviceContextTest, SelectionHandsBackThePreviousObject) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    // A new context starts with stock objects selected, so the first selection hands back the
    // stock pen.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(SelectObject(dc, old), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    LOGPEN lp;
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 2);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);  // a deleted handle names nothing
    DeleteDC(dc);
    // The first call destroyed the handle, so a second one must fail.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(DeviceContextTest, BitmapIsInOneContextAtATimeAndCannotBeDeletedThere) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, bitmap);
    ASSERT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // Putting the old bitmap back frees this one, after which the other context accepts it.
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b);  // deleting the context lets go of the bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
}

TEST_F(DeviceContextTest, PenDeletedWhileSelectedKeepsDrawingUntilDeselected) {
    gdi_test::Dib d(4, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(d.dc(), pen);
    // Deleting a selected pen succeeds, unlike a selected bitmap, and the context goes on drawing
    // with it.
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(d.dc(), 0, 0, nullptr);
    // A line leaves out its end point, so going to 4 still paints column 3, the last one.
    LineTo(d.dc(), 4, 0);
    EXPECT_EQ(d.Pixel32(3, 0), 0xFFFFFFu);
    SelectObject(d.dc(), old);
}

TEST_F(DeviceContextTest, StockObjectsSurviveDeletion) {
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                         NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,  NULL_PEN,     SYSTEM_FONT};
    for (int i : stock) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        // Deleting a stock object reports success and does nothing: the same handle comes back and
        // still has a type.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetStockObject(i), h);
        EXPECT_NE(GetObjectType(h), 0u) << i;
    }
    EXPECT_EQ(GetStockObject(99), nullptr);
    LOGBRUSH lb;
    GetObjectW(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
    LOGFONTW lf;
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(std::u16string_view(lf.lfFaceName), u"System");
}

TEST_F(DeviceContextTest, CompatibleBitmapOfAFreshMemoryContextIsMonochrome) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory context holds a monochrome bitmap, and compatible bitmaps copy the depth of
    // whatever is selected.
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
    BITMAP bm;
    ASSERT_EQ(GetObjectW(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Eight pixels of 1 bit fit in one byte, which is rounded up to 2.
    EXPECT_EQ(bm.bmWidthBytes, 2);  // rows of a device bitmap are word-aligned
    EXPECT_EQ(bm.bmBits, nullptr);
    HBITMAP colour = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    HBITMAP second = CreateCompatibleBitmap(dc, 8, 8);
    GetObjectW(second, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteObject(second);
    DeleteDC(dc);
}

TEST_F(DeviceContextTest, DibSectionReportsItsLayout) {
    // BITMAPINFO has room for a single colour; this layout places the 16 entries of a 4-bit table
    // directly behind the header.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[16];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 5;
    info.h.biHeight = 3;  // bottom-up
    info.h.biPlanes = 1;
    info.h.biBitCount = 4;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds;
    ASSERT_EQ(GetObjectW(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    // Five pixels of 4 bits need 20 bits, so 3 bytes, and the rows of a DIB are rounded up to 4.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    EXPECT_EQ(ds.dsBmih.biBitCount, 4);
    // Row 0 in memory is the bottom row.
    static_cast<BYTE*>(bits)[0] = 0xF0;
    // Changing the caller's table after creation must have no effect, because the bitmap has its
    // own copy.
    info.colors[15] = RGBQUAD{255, 255, 255, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0, 0, 0));  // the table was all black when created
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);

    info.h.biBitCount = 7;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                               nullptr, 0),
              nullptr);
    // The pointer still held the first bitmap's bits, so null here shows that a failed call clears
    // it.
    EXPECT_EQ(bits, nullptr);
    info.h.biBitCount = 32;
    info.h.biWidth = 100000;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                               nullptr, 0),
              nullptr);
}

TEST_F(DeviceContextTest, GetDibitsReadsBottomUpRows) {
    gdi_test::Dib d(2, 2);
    SetPixel(d.dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(d.dc(), 1, 1, RGB(4, 5, 6));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Without a buffer and with a bit count of 0, the call only fills in the header from the
    // bitmap.
    ASSERT_EQ(GetDIBits(d.dc(), d.bitmap(), 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biHeight = 2;
    // A row of 2 pixels at 24 bits is padded from 6 to 8 bytes, so two rows fill the buffer
    // exactly.
    BYTE rows[16] = {};
    ASSERT_EQ(GetDIBits(d.dc(), d.bitmap(), 0, 2, rows, &info, DIB_RGB_COLORS), 2);
    // Byte 3 is where the second pixel of the first row starts, and byte 8 is where the second row
    // starts.
    EXPECT_EQ(rows[3], 6);  // bottom row first: (1, 1) is blue 6, green 5, red 4
    EXPECT_EQ(rows[8], 3);  // then the top row: (0, 0)
    EXPECT_EQ(rows[10], 1);
}

TEST_F(DeviceContextTest, SystemColoursWithAndWithoutTheIndexFlag) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(5), GetSysColor(COLOR_WINDOW));
    // The high bit is only a flag, so this must name the same colour as plain index 2.
    EXPECT_EQ(GetSysColor(0x40000002), GetSysColor(2));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    // The list text and the caption are dark enough to read on white.
    COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    // The three channels together can reach 765, so a sum below 300 means a dark colour.
    EXPECT_LT(GetRValue(caption) + GetGValue(caption) + GetBValue(caption), 300);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(15), face);
    // The brush belongs to the system: deleting it reports success, and the handle can still be
    // read afterwards.
    EXPECT_TRUE(DeleteObject(face));
    LOGBRUSH lb;
    GetObjectW(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

}  // namespace
