/*
 * Does set arithmetic on pixel areas held as lists of rectangles that do not overlap. Combine
 * builds its result from pairwise intersections or from Minus, which cuts one list by another
 * through Subtract, and Normalize then merges and sorts the pieces. Complexity depends on the
 * pieces being disjoint, because it adds up their areas. Equality is an empty symmetric
 * difference, so two regions cut up differently can still be equal.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace platform {

namespace {

// Multiplied in 64 bits, as 65536 by 65536 pixels would not fit in 32.
long long Area(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * static_cast<long long>(r.bottom - r.top);
}

// Appends the parts of `a` outside `b` (at most four rectangles).
void Subtract(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = RectIntersection(a, b);
    if (RectEmpty(i)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width of `a`, those at the sides only the height of
    // `i`, so no corner is covered twice. Taking (3,3,6,6) out of (0,0,10,10) leaves (0,0,10,3),
    // (0,6,10,10), (0,3,3,6) and (6,3,10,6): 91 pixels, which is 100 less 9.
    if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

std::vector<RECT> Minus(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    std::vector<RECT> current = a;
    // Each cut works on what the earlier cuts left, so a pixel survives only if it lies outside
    // all of `b`.
    for (const RECT& cut : b) {
        std::vector<RECT> next;
        next.reserve(current.size() + 4);
        for (const RECT& r : current) Subtract(r, cut, next);
        current.swap(next);
    }
    return current;
}

}  // namespace

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges here; they become the zero rectangle.
    if (RectEmpty(r)) return RECT{};
    return r;
}

RECT RectUnion(const RECT& a, const RECT& b) {
    if (RectEmpty(a)) return RectEmpty(b) ? RECT{} : b;
    if (RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Region::Region(const RECT& rect) {
    // Swapped corners are put in order: (10,10,0,0) becomes (0,0,10,10). A rectangle without width
    // or height leaves the region empty.
    RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
           std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (!RectEmpty(r)) rects_.push_back(r);
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
    Region out;
    switch (op) {
        case Op::Copy:
            out.rects_ = a.rects_;
            break;
        case Op::And:
            for (const RECT& x : a.rects_)
                for (const RECT& y : b.rects_) {
                    RECT i = RectIntersection(x, y);
                    if (!RectEmpty(i)) out.rects_.push_back(i);
                }
            break;
        case Op::Or:
            out.rects_ = a.rects_;
            // Adding only what `a` does not already cover keeps the list disjoint.
            for (const RECT& r : Minus(b.rects_, a.rects_)) out.rects_.push_back(r);
            break;
        case Op::Diff:
            out.rects_ = Minus(a.rects_, b.rects_);
            break;
        case Op::Xor:
            out.rects_ = Minus(a.rects_, b.rects_);
            for (const RECT& r : Minus(b.rects_, a.rects_)) out.rects_.push_back(r);
            break;
    }
    out.Normalize();
    return out;
}

void Region::Normalize() {
    // Merge horizontal then vertical neighbours until nothing changes, so that a region
    // covering a rectangle is that one rectangle.
    bool merged = true;
    while (merged && rects_.size() > 1) {
        merged = false;
        // A merge ends both loops: the erase shifts the later items, and the grown rectangle may
        // now fit one that was passed over.
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects_.size() && !merged; ++j) {
                RECT& a = rects_[i];
                const RECT& b = rects_[j];
                if (a.top == b.top && a.bottom == b.bottom &&
                    (a.right == b.left || b.right == a.left)) {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                    merged = true;
                } else if (a.left == b.left && a.right == b.right &&
                           (a.bottom == b.top || b.bottom == a.top)) {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                    merged = true;
                }
                if (merged) rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
    // Disjoint rectangles cannot share both top and left, so this order leaves no ties.
    std::sort(rects_.begin(), rects_.end(), [](const RECT& a, const RECT& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
}

RECT Region::Box() const {
    if (rects_.empty()) return RECT{};
    // Starting from a zero rectangle instead would pull the origin into the box.
    RECT box = rects_.front();
    for (const RECT& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

Region::Complexity Region::complexity() const {
    if (rects_.empty()) return Complexity::Null;
    long long total = 0;
    for (const RECT& r : rects_) total += Area(r);
    // The areas add up to the box only when there are no gaps. Two 10 by 10 squares at x 0 and x
    // 20 cover 200 of 300 pixels, hence Complex.
    return total == Area(Box()) ? Complexity::Simple : Complexity::Complex;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    for (const RECT& r : rects_)
        if (!RectEmpty(RectIntersection(r, rect))) return true;
    return false;
}

bool Region::Equals(const Region& other) const { return Combine(*this, other, Op::Xor).empty(); }

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::Intersected(const RECT& rect) const {
    // Nothing is merged here, so a clipped rectangle may stay in several pieces; complexity()
    // still calls it Simple, as it goes by area.
    Region out;
    for (const RECT& r : rects_) {
        RECT i = RectIntersection(r, rect);
        if (!RectEmpty(i)) out.rects_.push_back(i);
    }
    return out;
}

}  // namespace platform
