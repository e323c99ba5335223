/*
 * Turns a GDI bitmap into a Surface and resizes surfaces without blending colours. GDI converts
 * the bitmap from its own depth to 32-bit rows, and any failure on the way gives an empty
 * optional. Resizing touches surfaces only and needs no device context.
 */
#include "platform/controls/bitmap_pixels.h"

#include <cstddef>

namespace platform {

std::optional<Surface> ReadBitmapPixels(HBITMAP bitmap) {
    BITMAP info;
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) return std::nullopt;
    if (info.bmWidth <= 0 || info.bmHeight <= 0) return std::nullopt;
    Surface pixels(info.bmWidth, info.bmHeight);
    BITMAPINFO request;
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // top-down, as a surface is
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.Row(0), &request,
                          DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines != info.bmHeight) return std::nullopt;
    // The fourth byte of a BI_RGB pixel carries no colour, so clearing it keeps comparisons with
    // 0x00RRGGBB values exact.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) pixels.Set(x, y, pixels.At(x, y) & 0x00FFFFFFu);
    return pixels;
}

Surface ScaleNearest(const Surface& source, int width, int height) {
    Surface scaled(width, height);
    if (source.empty() || scaled.empty()) return scaled;
    for (int y = 0; y < height; ++y) {
        // Multiplied before dividing, in 64 bits: 4 rows scaled to 2 read rows 0 and 2, and sy
        // stays below source.height().
        int sy = static_cast<int>(static_cast<long long>(y) * source.height() / height);
        for (int x = 0; x < width; ++x) {
            int sx = static_cast<int>(static_cast<long long>(x) * source.width() / width);
            scaled.Set(x, y, source.At(sx, sy));
        }
    }
    return scaled;
}

}  // namespace platform
