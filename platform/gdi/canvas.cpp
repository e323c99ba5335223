/*
 * Converts colours to and from the raw pixel values of the bitmap formats and fills horizontal
 * runs of pixels. A canvas is a view: it points at pixels and a colour table owned elsewhere, so
 * both must stay in place while it is used. Drawing code turns a COLORREF into a value once with
 * FromColor, then writes that value repeatedly through Put or FillSpan, neither of which checks
 * bounds. SameFormat and Overlaps let a blit find out whether values can be copied unchanged and
 * whether the two pictures might share memory.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Keeps the component's top bits and moves them into the mask's place, taking the mask to be one
// unbroken run of bits. With 0x03E0, five bits at shift 5, 255 becomes 31 and then 0x03E0.
std::uint32_t ScaleToMask(std::uint32_t component8, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    std::uint32_t v = bits >= 8 ? component8 << (bits - 8) : component8 >> (8 - bits);
    return (v << shift) & mask;
}

std::uint32_t ScaleFromMask(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    std::uint32_t v = (value & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    std::uint32_t max = (1u << bits) - 1u;
    // Spreads a short field over the full 0 to 255 with rounding, so white stays white: for five
    // bits, 31 gives 255 and 16 gives 4095 / 31 = 132.
    return (v * 255u + max / 2) / max;
}

}  // namespace

Canvas Canvas::Of(Surface& surface) {
    if (surface.empty()) return Canvas();
    // The surface counts its stride in 32-bit pixels, the canvas in bytes.
    return Canvas(reinterpret_cast<std::uint8_t*>(surface.Row(0)),
                  surface.stride() * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)),
                  surface.width(), surface.height(), 32, nullptr, 0, nullptr, false);
}

Canvas::Canvas(std::uint8_t* first, std::ptrdiff_t strideBytes, int width, int height,
               int bitsPerPixel, const std::uint32_t* palette, int paletteSize,
               const std::uint32_t masks[3], bool monochromeDdb)
    : first_(first),
      stride_(strideBytes),
      width_(width),
      height_(height),
      bpp_(bitsPerPixel),
      palette_(palette),
      paletteSize_(paletteSize),
      monoDdb_(monochromeDdb) {
    // Without masks the 5-5-5 defaults from the class stay in force.
    if (masks != nullptr) {
        masks_[0] = masks[0];
        masks_[1] = masks[1];
        masks_[2] = masks[2];
    }
    switch (bpp_) {
        case 1:
            valueMask_ = 0x1u;
            break;
        case 4:
            valueMask_ = 0xFu;
            break;
        case 8:
            valueMask_ = 0xFFu;
            break;
        case 16:
            valueMask_ = 0xFFFFu;
            break;
        default:
            valueMask_ = 0x00FFFFFFu;
            break;
    }
}

void Canvas::FillSpan(int left, int right, int y, std::uint32_t value) {
    if (left >= right) return;
    std::uint8_t* row = Row(y);
    const auto from = static_cast<std::size_t>(left);
    const auto to = static_cast<std::size_t>(right);
    switch (bpp_) {
        case 8:
            std::fill(row + from, row + to, static_cast<std::uint8_t>(value));
            return;
        case 16:
            for (std::size_t x = from; x < to; ++x) {
                row[2 * x] = static_cast<std::uint8_t>(value);
                row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            }
            return;
        case 32: {
            auto* pixels = reinterpret_cast<std::uint32_t*>(row);
            // The top byte is cleared just as Put does, so both ways of writing leave identical
            // words.
            std::fill(pixels + from, pixels + to, value & 0x00FFFFFFu);
            return;
        }
        default:
            for (int x = left; x < right; ++x) Put(x, y, value);
    }
}

std::uint32_t Canvas::FromColor(COLORREF color) const {
    std::uint32_t xrgb = XrgbFromColorref(color & 0x00FFFFFFu);
    if (bpp_ >= 24) return xrgb;
    std::uint32_t r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
    if (bpp_ == 16)
        return ScaleToMask(r, masks_[0]) | ScaleToMask(g, masks_[1]) | ScaleToMask(b, masks_[2]);
    // The weights add up to 100, hence the limit of 12800: pure green scores 15045 and turns
    // white, pure red scores 7650 and turns black.
    if (palette_ == nullptr || paletteSize_ <= 0) {
        // No colour table: black and white by brightness.
        return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? valueMask_ : 0u;
    }
    // Nearest entry by squared distance in RGB. An exact match ends the search, and on a tie the
    // lower index wins because the comparison is strict.
    std::uint32_t best = 0;
    std::uint32_t bestDistance = 0xFFFFFFFFu;
    for (int i = 0; i < paletteSize_; ++i) {
        std::uint32_t p = palette_[i];
        if ((p & 0x00FFFFFFu) == xrgb) return static_cast<std::uint32_t>(i);
        int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(r);
        int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(g);
        int db = static_cast<int>(p & 0xFF) - static_cast<int>(b);
        auto d = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

std::uint32_t Canvas::ToXrgbBelow24(std::uint32_t value) const {
    if (bpp_ == 16) {
        return (ScaleFromMask(value, masks_[0]) << 16) | (ScaleFromMask(value, masks_[1]) << 8) |
               ScaleFromMask(value, masks_[2]);
    }
    // Stray high bits go first, so the index test below sees a value the format can hold.
    value &= valueMask_;
    if (palette_ == nullptr || paletteSize_ <= 0) return value ? 0x00FFFFFFu : 0u;
    if (value >= static_cast<std::uint32_t>(paletteSize_)) return 0u;
    return palette_[value] & 0x00FFFFFFu;
}

// Being strict is harmless: 24 and 32 bits count as different though their values agree, and the
// blit then merely converts.
bool Canvas::SameFormat(const Canvas& other) const {
    if (bpp_ != other.bpp_) return false;
    if (bpp_ >= 24) return true;
    if (bpp_ == 16) return std::memcmp(masks_, other.masks_, sizeof masks_) == 0;
    // The same table, or none on both sides. Separate tables are compared by content below.
    if (palette_ == other.palette_) return true;
    if (palette_ == nullptr || other.palette_ == nullptr) return false;
    return paletteSize_ == other.paletteSize_ &&
           std::memcmp(palette_, other.palette_,
                       static_cast<std::size_t>(paletteSize_) * sizeof(std::uint32_t)) == 0;
}

namespace {

// The bytes a canvas's rows span, whole strides counted.
std::pair<std::uintptr_t, std::uintptr_t> ByteSpan(const std::uint8_t* first, std::ptrdiff_t stride,
                                                   int height) {
    // With a negative stride the first row has the highest address. Start 100, stride -8 and
    // height 3 put rows at 100, 92 and 84, so the span is 84 to 108.
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    const auto rowBytes = static_cast<std::uintptr_t>(stride < 0 ? -stride : stride);
    const auto rest = static_cast<std::uintptr_t>(height - 1) * rowBytes;
    return stride < 0 ? std::pair{start - rest, start + rowBytes}
                      : std::pair{start, start + rest + rowBytes};
}

}  // namespace

// Compares whole address ranges, so two canvases side by side in the same rows count as
// overlapping. The ranges are half-open: one ending where the other begins does not. Invalid
// canvases are turned away first, as ByteSpan needs a height of at least 1.
bool Canvas::Overlaps(const Canvas& other) const {
    if (!valid() || !other.valid()) return false;
    const auto [lo, hi] = ByteSpan(first_, stride_, height_);
    const auto [otherLo, otherHi] = ByteSpan(other.first_, other.stride_, other.height_);
    return lo < otherHi && otherLo < hi;
}

}  // namespace platform
