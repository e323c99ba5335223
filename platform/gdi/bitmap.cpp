#include "platform/gdi/bitmap.h"

#include <cstring>
#include <utility>

#include "wingdi.h"

namespace platform {

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, int bitsPerPixel, Kind kind,
                                       bool topDown, std::vector<std::uint32_t> palette,
                                       const std::uint32_t* masks) {
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return nullptr;
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Bitmap> b(new Bitmap());
    b->width_ = width;
    b->height_ = height;
    b->bpp_ = bitsPerPixel;
    b->kind_ = kind;
    b->topDown_ = kind == Kind::Ddb ? true : topDown;
    std::size_t rowBits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
    std::size_t align = kind == Kind::Ddb ? 16 : 32;
    // Rows round up to whole words of 16 or 32 bits. Ten pixels at 24 bits are 240 bits: 30 bytes
    // per row for a device bitmap, 32 for a DIB.
    b->stride_ = (rowBits + align - 1) / align * (align / 8);
    std::size_t bytes = b->stride_ * static_cast<std::size_t>(height);
    // Rounds up to whole 32-bit words and starts with every bit 0.
    b->storage_.assign((bytes + 3) / 4, 0u);
    if (bitsPerPixel <= 8) {
        std::size_t entries = std::size_t{1} << bitsPerPixel;
        if (bitsPerPixel == 1 && palette.empty()) palette = {0x000000u, 0xFFFFFFu};
        // A full table means any index a pixel can hold has an entry.
        palette.resize(entries, 0u);
        for (auto& p : palette) p &= 0x00FFFFFFu;
        b->palette_ = std::move(palette);
    }
    if (bitsPerPixel == 16) {
        if (masks != nullptr && (masks[0] | masks[1] | masks[2]) != 0) {
            std::memcpy(b->masks_, masks, sizeof b->masks_);
            b->compression_ = BI_BITFIELDS;
        } else {
            // Without masks, 16-bit pixels are 5-5-5, which is what BI_RGB means at that depth.
            b->masks_[0] = 0x7C00u;
            b->masks_[1] = 0x03E0u;
            b->masks_[2] = 0x001Fu;
        }
    } else if (bitsPerPixel == 32) {
        b->masks_[0] = 0x00FF0000u;
        b->masks_[1] = 0x0000FF00u;
        b->masks_[2] = 0x000000FFu;
        if (masks != nullptr && (masks[0] | masks[1] | masks[2]) != 0)
            b->compression_ = BI_BITFIELDS;
    }
    return b;
}

void Bitmap::SetPaletteEntry(std::size_t index, std::uint32_t xrgb) {
    if (index < palette_.size()) palette_[index] = xrgb & 0x00FFFFFFu;
}

Canvas Bitmap::canvas() {
    std::uint8_t* first = bits();
    auto stride = static_cast<std::ptrdiff_t>(stride_);
    if (!topDown_) {
        // Starts at the last stored row and steps backwards: with 3 rows of 32 bytes, at byte 64
        // with a stride of -32. The view points into this bitmap, so it must not outlive it.
        first += static_cast<std::ptrdiff_t>(height_ - 1) * stride;
        stride = -stride;
    }
    return Canvas(first, stride, width_, height_, bpp_,
                  palette_.empty() ? nullptr : palette_.data(), static_cast<int>(palette_.size()),
                  masks_, monochromeDdb());
}

Surface Bitmap::surface() {
    if (bpp_ != 32) return Surface();
    std::uint32_t* first = storage_.data();
    // Counted in words here, not bytes; 32-bit rows are always a multiple of four bytes.
    auto stride = static_cast<std::ptrdiff_t>(stride_ / 4);
    if (!topDown_) {
        first += static_cast<std::ptrdiff_t>(height_ - 1) * stride;
        stride = -stride;
    }
    return Surface::View(first, width_, height_, stride);
}

// Pixels and tables are copied in full, but selectedInto is not, so the copy starts out selected
// nowhere.
std::shared_ptr<Bitmap> Bitmap::Clone() const {
    std::shared_ptr<Bitmap> b(new Bitmap());
    b->width_ = width_;
    b->height_ = height_;
    b->bpp_ = bpp_;
    b->kind_ = kind_;
    b->topDown_ = topDown_;
    b->stride_ = stride_;
    b->storage_ = storage_;
    b->palette_ = palette_;
    std::memcpy(b->masks_, masks_, sizeof masks_);
    b->compression_ = compression_;
    return b;
}

std::shared_ptr<Bitmap> Bitmap::Converted(int bitsPerPixel, Kind kind) const {
    auto out = Create(width_, height_, bitsPerPixel, kind);
    if (!out) return nullptr;
    if (bpp_ == 32 && (bitsPerPixel == 32 || bitsPerPixel == 1)) {
        // The common cases (a screen-compatible bitmap kept by an icon or made from a file)
        // row by row; the result is the same as the general conversion below.
        const Surface from = const_cast<Bitmap*>(this)->surface();
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* in = from.Row(y);
            std::uint8_t* row = out->bits() + static_cast<std::size_t>(y) * out->stride_;
            if (bitsPerPixel == 32) {
                auto* pixels = reinterpret_cast<std::uint32_t*>(row);
                for (int x = 0; x < width_; ++x) pixels[x] = in[x] & 0x00FFFFFFu;
            } else {
                for (int x = 0; x < width_; ++x)
                    if ((in[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                        row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80u >> (x & 7)));
            }
        }
        return out;
    }
    Canvas from = const_cast<Bitmap*>(this)->canvas();
    Canvas to = out->canvas();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t xrgb = from.ToXrgb(from.Get(x, y));
            if (bitsPerPixel == 1)
                to.Put(x, y, xrgb == 0x00FFFFFFu ? 1u : 0u);
            else
                to.Put(x, y, to.FromColor(ColorrefFromXrgb(xrgb)));
        }
    }
    return out;
}

}  // namespace platform
