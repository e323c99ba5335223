#pragma once

#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace platform {

// Computed pixels as a 32-bit bitmap selected into a memory context of its own, so that
// the blit functions can draw them anywhere. Everything is given back on destruction.
class PixelDib {
public:
    explicit PixelDib(const Surface& pixels);
    ~PixelDib();
    PixelDib(const PixelDib&) = delete;
    PixelDib& operator=(const PixelDib&) = delete;

    bool valid() const { return bitmap_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace platform
