#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/surface.h"
#include "wintypes.h"

namespace platform {

// What drawing reads and writes: a rectangle of pixels in one of the bitmap formats
// (1, 4, 8, 16, 24 or 32 bits), addressed top-down. A pixel's value is its palette index
// for 8 bits and fewer, its packed 5-5-5 or 5-6-5 word for 16, and 0x00RRGGBB above.
// Raster operations work on these values, as the phone's drawing does.
class Canvas {
public:
    Canvas() = default;
    static Canvas Of(Surface& surface);
    // `first` points at the top row; `strideBytes` is negative for bottom-up storage.
    Canvas(std::uint8_t* first, std::ptrdiff_t strideBytes, int width, int height, int bitsPerPixel,
           const std::uint32_t* palette, int paletteSize, const std::uint32_t masks[3],
           bool monochromeDdb);

    bool valid() const { return first_ != nullptr && width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bpp_; }
    // A 1-bit bitmap without a colour table: drawn in the text and background colours.
    bool monochromeDdb() const { return monoDdb_; }
    std::uint32_t valueMask() const { return valueMask_; }

    // Unchecked; callers clip.
    std::uint32_t Get(int x, int y) const;
    void Put(int x, int y, std::uint32_t value);
    // Put over the pixels left <= x < right of row y.
    void FillSpan(int left, int right, int y, std::uint32_t value);

    std::uint32_t FromColor(COLORREF color) const;
    COLORREF ToColor(std::uint32_t value) const;
    // 0x00RRGGBB of a value.
    std::uint32_t ToXrgb(std::uint32_t value) const;

    // Two canvases whose values mean the same colours (same format and palette).
    bool SameFormat(const Canvas& other) const;

private:
    std::uint8_t* Row(int y) const { return first_ + static_cast<std::ptrdiff_t>(y) * stride_; }

    std::uint8_t* first_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bpp_ = 32;
    const std::uint32_t* palette_ = nullptr;
    int paletteSize_ = 0;
    std::uint32_t masks_[3] = {0x7C00u, 0x03E0u, 0x001Fu};
    bool monoDdb_ = false;
    std::uint32_t valueMask_ = 0x00FFFFFFu;
};

}  // namespace platform
