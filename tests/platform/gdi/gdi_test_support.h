// Fixtures shared by the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace gdi_test {

// Every test must give back every drawing handle it made.
class GdiTest : public ::testing::Test {
protected:
    // Drawing objects local to a test body are destroyed before TearDown runs, so a Dib declared
    // there no longer counts when the two totals are compared.
    void SetUp() override { before_ = platform::GdiObjectCount(); }
    void TearDown() override {
        EXPECT_EQ(platform::GdiObjectCount(), before_) << "drawing handles leaked";
    }

private:
    std::size_t before_ = 0;
};

// FNV-1a of bytes, as hex: the pixel hashes of the primitive tests.
inline std::string Hash(const void* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    char out[17];
    static const char digits[] = "0123456789abcdef";
    // The lowest four bits come off first, so the digits are filled from the back. Small values
    // keep their leading zeros, and the result always has 16 digits.
    for (int i = 15; i >= 0; --i) {
        out[i] = digits[h & 0xF];
        h >>= 4;
    }
    out[16] = 0;
    return out;
}

// Takes width times four bytes from each row, so any bytes between the rows stay out of the hash.
inline std::string Hash(const platform::Surface& s) {
    std::string all;
    for (int y = 0; y < s.height(); ++y)
        all.append(reinterpret_cast<const char*>(s.Row(y)),
                   static_cast<std::size_t>(s.width()) * sizeof(std::uint32_t));
    return Hash(all.data(), all.size());
}

// A memory context with a fresh 32-bit DIB section selected, cleaned up on destruction.
// Its rows are top-down in memory unless `bottomUp`, as BMP files store them.
class Dib {
public:
    Dib(int width, int height, int bpp = 32, const RGBQUAD* colors = nullptr, int colorCount = 0,
        bool bottomUp = false)
        : width_(width), height_(height), bottomUp_(bottomUp) {
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colors[256];
        } info{};
        info.h.biSize = sizeof(BITMAPINFOHEADER);
        info.h.biWidth = width;
        info.h.biHeight = bottomUp ? height : -height;
        info.h.biPlanes = 1;
        info.h.biBitCount = static_cast<WORD>(bpp);
        info.h.biCompression = BI_RGB;
        info.h.biClrUsed = static_cast<DWORD>(colorCount);
        for (int i = 0; i < colorCount; ++i) info.colors[i] = colors[i];
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        stride_ = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    }
    ~Dib() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    std::uint8_t* bits() const { return static_cast<std::uint8_t*>(bits_); }
    std::size_t stride() const { return stride_; }
    std::string hash() const { return Hash(bits_, stride_ * static_cast<std::size_t>(height_)); }
    // The bytes of picture row y (counted from the top), wherever it is stored.
    std::uint8_t* Row(int y) const {
        const int stored = bottomUp_ ? height_ - 1 - y : y;
        return bits() + static_cast<std::size_t>(stored) * stride_;
    }
    std::uint32_t Pixel32(int x, int y) const { return Word32(x, y) & 0x00FFFFFFu; }
    // The stored word of a 32-bit pixel, its unused top byte included.
    std::uint32_t Word32(int x, int y) const {
        std::uint32_t v;
        std::memcpy(&v, Row(y) + 4u * static_cast<unsigned>(x), 4);
        return v;
    }
    void SetWord32(int x, int y, std::uint32_t v) {
        std::memcpy(Row(y) + 4u * static_cast<unsigned>(x), &v, 4);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    bool bottomUp_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    std::size_t stride_ = 0;
};

// A black and white colour table, and the 16 colours of 4-bit pictures.
inline const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

}  // namespace gdi_test
