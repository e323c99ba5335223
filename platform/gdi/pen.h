#pragma once

#include "platform/gdi/gdi_object.h"
#include "wintypes.h"

namespace platform {

// A pen: style (solid, dash, dot or null), width in pixels and colour.
class Pen : public GdiObject {
public:
    enum class Style { Solid, Dash, Dot, Null };

    Pen(Style s, int w, COLORREF c)
        : GdiObject(Type::Pen), style(s), width(w < 1 ? 1 : w), color(c) {}

    Style style;
    int width;
    COLORREF color;
};

}  // namespace platform
