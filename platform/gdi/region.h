#pragma once

#include <vector>

#include "platform/gdi/gdi_object.h"
#include "wintypes.h"

namespace platform {

// A set of pixels kept as disjoint rectangles (right and bottom exclusive).
class Region {
public:
    enum class Op { And, Or, Xor, Diff, Copy };
    // What CombineRgn and friends report.
    enum class Complexity { Null = 1, Simple = 2, Complex = 3 };

    Region() = default;
    explicit Region(const RECT& rect);

    static Region Combine(const Region& a, const Region& b, Op op);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT Box() const;
    Complexity complexity() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    bool Equals(const Region& other) const;
    void Offset(int dx, int dy);
    Region Intersected(const RECT& rect) const;

private:
    void Normalize();

    std::vector<RECT> rects_;
};

bool RectEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
// The smallest rectangle holding both; an empty one adds nothing.
RECT RectUnion(const RECT& a, const RECT& b);

// A region as a drawing object (HRGN).
class RegionObject : public GdiObject {
public:
    RegionObject() : GdiObject(Type::Region) {}
    explicit RegionObject(Region r) : GdiObject(Type::Region), region(std::move(r)) {}
    Region region;
};

}  // namespace platform
