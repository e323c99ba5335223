// Fixtures shared by the control tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "commctrl.h"
#include "platform/controls/image_list_table.h"
#include "platform/gdi/gdi.h"
#include "wingdi.h"

namespace controls_test {

// Every test gives back every drawing handle and image list it made.
class LeakCheckedTest : public ::testing::Test {
protected:
    void SetUp() override {
        gdiBefore_ = platform::GdiObjectCount();
        listsBefore_ = platform::LiveImageListCount();
    }
    void TearDown() override {
        EXPECT_EQ(platform::GdiObjectCount(), gdiBefore_) << "drawing handles leaked";
        EXPECT_EQ(platform::LiveImageListCount(), listsBefore_) << "image lists leaked";
    }

private:
    std::size_t gdiBefore_ = 0;
    std::size_t listsBefore_ = 0;
};

// A 32-bit bitmap whose pixel (x, y) is pixel(x, y), 0x00RRGGBB. The caller deletes it.
inline HBITMAP MakeBitmap(int width, int height,
                          const std::function<std::uint32_t(int, int)>& pixel) {
    BITMAPINFO info;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] = pixel(x, y);
    return bitmap;
}

// A surface filled with `xrgb` and a context drawing onto all of it.
class Canvas {
public:
    Canvas(int width, int height, std::uint32_t xrgb) : surface_(width, height) {
        surface_.Fill(xrgb);
        dc_ = platform::CreateSurfaceDC(surface_, POINT{0, 0}, RECT{0, 0, width, height});
    }
    ~Canvas() { DeleteDC(dc_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    std::uint32_t At(int x, int y) const { return surface_.At(x, y) & 0x00FFFFFFu; }
    const platform::Surface& surface() const { return surface_; }

private:
    platform::Surface surface_;
    HDC dc_ = nullptr;
};

}  // namespace controls_test
