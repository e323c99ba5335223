#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"

namespace platform {

// An icon: a 32-bit colour image and a 1-bit mask of the same size (1 = see-through).
// Drawing ANDs the mask into the destination, then XORs the colour in. A monochrome
// icon has no colour image and a mask twice as high: the AND half above the XOR half.
// An icon never changes once made, so its pixels as others see them are read once.
class Icon : public GdiObject {
public:
    Icon() : GdiObject(Type::Icon) {}

    int width = 0;
    int height = 0;
    bool isIcon = true;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    std::shared_ptr<Bitmap> color;  // null for a monochrome icon
    std::shared_ptr<Bitmap> mask;
    IconImage image;
};

}  // namespace platform
