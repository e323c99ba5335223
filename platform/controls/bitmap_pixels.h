#pragma once

#include <optional>

#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace platform {

// The pixels of any bitmap as 0x00RRGGBB, top row first (a monochrome bitmap reads as
// black and white); nothing for a handle that is not a bitmap.
std::optional<Surface> ReadBitmapPixels(HBITMAP bitmap);

// `source` resized to width × height by taking the nearest pixel.
Surface ScaleNearest(const Surface& source, int width, int height);

}  // namespace platform
