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

    // Unchecked; callers clip. Inline: drawing calls them for every pixel.
    std::uint32_t Get(int x, int y) const;
    void Put(int x, int y, std::uint32_t value);
    // Put over the pixels left <= x < right of row y.
    void FillSpan(int left, int right, int y, std::uint32_t value);

    std::uint32_t FromColor(COLORREF color) const;
    COLORREF ToColor(std::uint32_t value) const { return ColorrefFromXrgb(ToXrgb(value)); }
    // 0x00RRGGBB of a value.
    std::uint32_t ToXrgb(std::uint32_t value) const {
        return bpp_ >= 24 ? value & 0x00FFFFFFu : ToXrgbBelow24(value);
    }

    // Two canvases whose values mean the same colours (same format and palette).
    bool SameFormat(const Canvas& other) const;
    // Whether the two may share pixels in memory (a picture drawn onto itself).
    bool Overlaps(const Canvas& other) const;
    // The bytes of row y, for loops over whole rows of a known format. Unchecked.
    std::uint8_t* Row(int y) const { return first_ + static_cast<std::ptrdiff_t>(y) * stride_; }

private:
    std::uint32_t ToXrgbBelow24(std::uint32_t value) const;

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

inline std::uint32_t Canvas::Get(int x, int y) const {
    const std::uint8_t* row = Row(y);
    const auto ux = static_cast<std::size_t>(x);
    switch (bpp_) {
        case 1:
            return (row[ux >> 3] >> (7 - (ux & 7))) & 1u;
        case 4:
            return (ux & 1) ? (row[ux >> 1] & 0x0Fu) : (row[ux >> 1] >> 4);
        case 8:
            return row[ux];
        case 16:
            return static_cast<std::uint32_t>(row[2 * ux] | (row[2 * ux + 1] << 8));
        case 24: {
            const std::uint8_t* p = row + 3 * ux;
            return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        }
        default:
            return reinterpret_cast<const std::uint32_t*>(row)[ux] & 0x00FFFFFFu;
    }
}

inline void Canvas::Put(int x, int y, std::uint32_t value) {
    std::uint8_t* row = Row(y);
    const auto ux = static_cast<std::size_t>(x);
    switch (bpp_) {
        case 1: {
            auto bit = static_cast<std::uint8_t>(0x80u >> (ux & 7));
            if (value & 1u)
                row[ux >> 3] = static_cast<std::uint8_t>(row[ux >> 3] | bit);
            else
                row[ux >> 3] = static_cast<std::uint8_t>(row[ux >> 3] & ~bit);
            break;
        }
        case 4: {
            std::uint8_t& b = row[ux >> 1];
            if (ux & 1)
                b = static_cast<std::uint8_t>((b & 0xF0u) | (value & 0x0Fu));
            else
                b = static_cast<std::uint8_t>((b & 0x0Fu) | ((value & 0x0Fu) << 4));
            break;
        }
        case 8:
            row[ux] = static_cast<std::uint8_t>(value);
            break;
        case 16:
            row[2 * ux] = static_cast<std::uint8_t>(value);
            row[2 * ux + 1] = static_cast<std::uint8_t>(value >> 8);
            break;
        case 24: {
            std::uint8_t* p = row + 3 * ux;
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value >> 16);
            break;
        }
        default:
            reinterpret_cast<std::uint32_t*>(row)[ux] = value & 0x00FFFFFFu;
            break;
    }
}

}  // namespace platform
