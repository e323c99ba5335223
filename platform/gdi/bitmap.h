#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"

namespace platform {

class DeviceContext;

// A bitmap: pixels in one of the formats 1, 4, 8, 16, 24 or 32 bits, with a colour
// table for 8 bits and fewer.
//
// Device-dependent bitmaps (CreateBitmap, CreateCompatibleBitmap, LoadBitmapW) keep
// their rows top-down and word-aligned; a 1-bit one has no colour table of its own and
// is drawn in the text and background colours. Device-independent bitmaps
// (CreateDIBSection, BMP files) keep the layout of their header: rows aligned to four
// bytes, bottom-up unless the height was negative, with their own colour table.
class Bitmap : public GdiObject {
public:
    enum class Kind { Ddb, Dib };

    // Largest width or height of any bitmap.
    static constexpr int kMaxDimension = 8192;

    // Null when the format is not one of the supported ones or the size is out of range.
    // `palette` (0x00RRGGBB) is padded with black to the full 2^bpp entries; `masks` are
    // the red, green and blue masks of 16- and 32-bit bitmaps.
    static std::shared_ptr<Bitmap> Create(int width, int height, int bitsPerPixel, Kind kind,
                                          bool topDown = true,
                                          std::vector<std::uint32_t> palette = {},
                                          const std::uint32_t* masks = nullptr);

    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bpp_; }
    Kind kind() const { return kind_; }
    bool isDib() const { return kind_ == Kind::Dib; }
    bool topDown() const { return topDown_; }
    bool monochromeDdb() const { return kind_ == Kind::Ddb && bpp_ == 1; }
    // Bytes from one row to the next in memory order.
    std::size_t strideBytes() const { return stride_; }
    std::size_t sizeBytes() const { return stride_ * static_cast<std::size_t>(height_); }
    // The pixels in memory order (the bottom row first for a bottom-up bitmap).
    std::uint8_t* bits() { return reinterpret_cast<std::uint8_t*>(storage_.data()); }
    const std::uint8_t* bits() const {
        return reinterpret_cast<const std::uint8_t*>(storage_.data());
    }
    const std::vector<std::uint32_t>& palette() const { return palette_; }
    void SetPaletteEntry(std::size_t index, std::uint32_t xrgb);
    const std::uint32_t* masks() const { return masks_; }
    // BI_RGB or BI_BITFIELDS, as a DIB section reports it.
    std::uint32_t compression() const { return compression_; }

    Canvas canvas();
    // A surface over the pixels of a 32-bit bitmap; empty for other formats.
    Surface surface();

    // A new bitmap of the same size converted to `bitsPerPixel` (and kind); monochrome
    // targets take white as 1 and every other colour as 0.
    std::shared_ptr<Bitmap> Converted(int bitsPerPixel, Kind kind) const;
    std::shared_ptr<Bitmap> Clone() const;

    // The memory device context the bitmap is selected into, if any.
    DeviceContext* selectedInto = nullptr;

private:
    Bitmap() : GdiObject(Type::Bitmap) {}

    int width_ = 0;
    int height_ = 0;
    int bpp_ = 32;
    Kind kind_ = Kind::Ddb;
    bool topDown_ = true;
    std::size_t stride_ = 0;
    std::vector<std::uint32_t> storage_;  // words, so 32-bit rows can be read as words
    std::vector<std::uint32_t> palette_;
    std::uint32_t masks_[3] = {0, 0, 0};
    std::uint32_t compression_ = 0;
};

}  // namespace platform
