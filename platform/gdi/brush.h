#pragma once

#include "platform/gdi/gdi_object.h"
#include "wintypes.h"

namespace platform {

// A brush: a solid colour, or nothing (the null brush paints nothing).
class Brush : public GdiObject {
public:
    Brush(bool isNull, COLORREF c) : GdiObject(Type::Brush), null(isNull), color(c) {}

    bool null;
    COLORREF color;
};

}  // namespace platform
