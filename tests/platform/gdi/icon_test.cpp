#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "wingdi.h"

namespace {

using gdi_test::GdiTest;

class IconTest : public GdiTest {};

// Rows of '#' for opaque white and '.' for see-through, as the event log prints icons.
std::vector<std::string> RowsOf(HICON icon) {
    auto image = platform::IconPixels(icon);
    std::vector<std::string> rows;
    if (!image) return rows;
    for (int y = 0; y < image->height; ++y) {
        std::string row;
        for (int x = 0; x < image->width; ++x) {
            const platform::IconPixel& p = image->At(x, y);
            row += !p.opaque ? '.' : p.color == RGB(255, 255, 255) ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The tray's way: a 1-bit strip copied onto a screen-compatible bitmap filled black
// (the colour image, SRCCOPY) or white (the mask, NOTSRCCOPY).
HBITMAP DrawFromStrip(HBITMAP strip, bool color) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    HDC source = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 4);
    HGDIOBJ oldTarget = SelectObject(target, bitmap);
    HBRUSH brush = CreateSolidBrush(color ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT all{0, 0, 6, 4};
    FillRect(target, &all, brush);
    SetBkMode(target, TRANSPARENT);
    HGDIOBJ oldSource = SelectObject(source, strip);
    BitBlt(target, 1, 1, 4, 2, source, 0, 0, color ? SRCCOPY : NOTSRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteObject(brush);
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST_F(IconTest, IconFromDigitStripShowsOpaqueWhiteDigits) {
    // A 4 x 2 strip, white (1) on black (0): rows "#..#" and ".##.".
    const BYTE bits[4] = {0x90, 0, 0x60, 0};
    HBITMAP strip = CreateBitmap(4, 2, 1, 1, bits);
    HBITMAP mask = DrawFromStrip(strip, false);
    HBITMAP color = DrawFromStrip(strip, true);
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = color;
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    // The icon keeps copies; the caller deletes its bitmaps at once, as the tray does.
    DeleteObject(mask);
    DeleteObject(color);
    DeleteObject(strip);
    EXPECT_EQ(RowsOf(icon), (std::vector<std::string>{"......", ".#..#.", "..##..", "......"}));

    // Drawn over a coloured title bar, the see-through pixels keep the bar's colour.
    gdi_test::Dib bar(6, 4);
    HBRUSH blue = CreateSolidBrush(RGB(16, 52, 107));
    RECT all{0, 0, 6, 4};
    FillRect(bar.dc(), &all, blue);
    EXPECT_TRUE(DrawIcon(bar.dc(), 0, 0, icon));
    EXPECT_EQ(bar.Pixel32(0, 0), 0x10346Bu);
    EXPECT_EQ(bar.Pixel32(1, 1), 0xFFFFFFu);
    EXPECT_EQ(bar.Pixel32(2, 1), 0x10346Bu);
    DeleteObject(blue);

    ICONINFO back;
    ASSERT_TRUE(GetIconInfo(icon, &back));
    BITMAP bm;
    GetObjectW(back.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 6);
    GetObjectW(back.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmHeight, 4);
    DeleteObject(back.hbmMask);
    DeleteObject(back.hbmColor);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(platform::IconPixels(icon).has_value());
}

TEST_F(IconTest, MonochromeIconHasAndAboveXor) {
    // 2 x 2: the AND half says pixel (0,0) is see-through, the XOR half makes (1,1) white.
    const BYTE bits[8] = {0x80, 0, 0x00, 0, 0x00, 0, 0x40, 0};
    HBITMAP mask = CreateBitmap(2, 4, 1, 1, bits);
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);
    auto image = platform::IconPixels(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->height, 2);
    EXPECT_FALSE(image->At(0, 0).opaque);
    EXPECT_TRUE(image->At(1, 1).opaque);
    EXPECT_EQ(image->At(1, 1).color, RGB(255, 255, 255));
    EXPECT_EQ(image->At(1, 0).color, RGB(0, 0, 0));
    DestroyIcon(icon);
}

// A 3 x 2 picture stored bottom-up, each word as given (alpha included), the top row first.
void Fill(gdi_test::Dib& picture, const std::vector<std::uint32_t>& topRowFirst) {
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetWord32(x, y, topRowFirst[static_cast<std::size_t>(y * 3 + x)]);
}

TEST_F(IconTest, IconFromBottomUpPicturesKeepsItsRowsAndDropsAlpha) {
    // The mask is see-through where white, whatever its alpha byte; nearly white is opaque.
    HICON icon = nullptr;
    {
        gdi_test::Dib mask(3, 2, 32, nullptr, 0, true), color(3, 2, 32, nullptr, 0, true);
        Fill(mask, {0xFFFFFFFFu, 0x00000000u, 0x00FFFFFEu,  //
                    0x00000000u, 0x80FFFFFFu, 0x00000000u});
        Fill(color, {0xFF112233u, 0x00445566u, 0x00778899u,  //
                     0x7FAABBCCu, 0x00DDEEFFu, 0x00010203u});
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmMask = mask.bitmap();
        info.hbmColor = color.bitmap();
        icon = CreateIconIndirect(&info);
    }
    ASSERT_NE(icon, nullptr);
    auto image = platform::IconPixels(icon);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    const bool opaque[2][3] = {{false, true, true}, {true, false, true}};
    const COLORREF colors[2][3] = {
        {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), RGB(0x77, 0x88, 0x99)},
        {RGB(0xAA, 0xBB, 0xCC), RGB(0xDD, 0xEE, 0xFF), RGB(1, 2, 3)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image->At(x, y).opaque, opaque[y][x]) << x << "," << y;
            EXPECT_EQ(image->At(x, y).color, colors[y][x]) << x << "," << y;
        }
    }
    DestroyIcon(icon);
}

TEST_F(IconTest, RefusesMissingBitmaps) {
    ICONINFO info;
    EXPECT_EQ(CreateIconIndirect(&info), nullptr);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
    info.hbmMask = mask;
    info.hbmColor = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(0x1234));
    EXPECT_EQ(CreateIconIndirect(&info), nullptr);
    DeleteObject(mask);
}

}  // namespace
