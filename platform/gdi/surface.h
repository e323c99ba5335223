#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wintypes.h"

namespace platform {

// A 32-bit XRGB pixel buffer: one std::uint32_t per pixel, 0x00RRGGBB, rows `stride()`
// pixels apart. Window surfaces, the screen and 32-bit bitmaps are all surfaces.
//
// A surface either owns its pixels (constructed with a size; copies are deep) or views
// pixels owned by someone else (`View`; copies view the same pixels). A view's stride
// may be negative, for bottom-up device-independent bitmaps.
class Surface {
public:
    Surface() = default;
    // An owned surface cleared to black. Non-positive sizes give an empty surface.
    Surface(int width, int height);
    static Surface View(std::uint32_t* firstRow, int width, int height, std::ptrdiff_t stride);

    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels from the start of one row to the start of the next.
    std::ptrdiff_t stride() const { return stride_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool owned() const { return !storage_.empty(); }

    std::uint32_t* Row(int y) { return first_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    const std::uint32_t* Row(int y) const {
        return first_ + static_cast<std::ptrdiff_t>(y) * stride_;
    }
    // Unchecked access; callers clip.
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, std::uint32_t xrgb) { Row(y)[x] = xrgb; }
    void Fill(std::uint32_t xrgb);

private:
    void Adopt(const Surface& other);

    std::vector<std::uint32_t> storage_;
    std::uint32_t* first_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

// COLORREF is 0x00BBGGRR, a surface pixel 0x00RRGGBB.
constexpr std::uint32_t XrgbFromColorref(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ColorrefFromXrgb(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace platform
