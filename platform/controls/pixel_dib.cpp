/*
 * Copies a surface into a 32-bit bitmap selected into a memory device context of its own, and
 * releases both on destruction. An empty surface creates neither.
 */
#include "platform/controls/pixel_dib.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

PixelDib::PixelDib(const Surface& pixels) {
    if (pixels.empty()) return;
    BITMAPINFO info;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width();
    // A negative height stores the top row first, matching the order of the copy below.
    info.bmiHeader.biHeight = -pixels.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr || bits == nullptr) {
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
        bitmap_ = nullptr;
        return;
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    // Rows of 32-bit pixels need no padding: a width of 3 gives 12 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(out + static_cast<std::size_t>(y) * rowBytes, pixels.Row(y), rowBytes);
    previous_ = SelectObject(dc_, bitmap_);
}

PixelDib::~PixelDib() {
    if (dc_ == nullptr) return;
    if (bitmap_ != nullptr) {
        // A bitmap must be out of the device context before it can be deleted.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

}  // namespace platform
