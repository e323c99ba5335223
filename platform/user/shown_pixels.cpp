#include "platform/user/shown_pixels.h"

#include <algorithm>

#include "platform/gdi/region.h"
#include "winuser.h"

namespace platform {

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }

// Where pixel (x, y) of `r` is in a buffer of r's rows, one after the other.
std::size_t Offset(const RECT& r, LONG x, LONG y) {
    return static_cast<std::size_t>(y - r.top) * static_cast<std::size_t>(Width(r)) +
           static_cast<std::size_t>(x - r.left);
}

std::size_t PixelCount(const RECT& r) {
    return static_cast<std::size_t>(Width(r)) * static_cast<std::size_t>(r.bottom - r.top);
}

}  // namespace

void ShownPixels::BeforeDrawing(const Surface& surface, const RECT& box) {
    if (!shown()) return;
    const RECT drawn = RectIntersection(
        box, RECT{0, 0, std::min(width_, surface.width()), std::min(height_, surface.height())});
    const RECT grown = RectUnion(kept_, drawn);
    if (EqualRect(&grown, &kept_)) return;  // nothing drawn, or only where already kept
    // Outside what was kept nothing has been drawn yet: the surface still holds it as shown.
    const RECT old = kept_;
    std::vector<std::uint32_t> oldPixels = std::move(keptPixels_);
    kept_ = grown;
    keptPixels_.assign(PixelCount(kept_), 0u);
    CopyFromSurface(surface);
    for (LONG y = old.top; y < old.bottom; ++y) {
        std::copy_n(oldPixels.data() + Offset(old, old.left, y), Width(old),
                    keptPixels_.data() + Offset(kept_, old.left, y));
    }
}

void ShownPixels::BeforeReplacing(const Surface& surface) {
    BeforeDrawing(surface, RECT{0, 0, width_, height_});
}

void ShownPixels::Present(const Surface& surface, bool drawingGoesOn) {
    width_ = surface.width();
    height_ = surface.height();
    if (drawingGoesOn) {
        // A context opened before the first presentation marked nothing kept: where it
        // draws is not known.
        kept_ = RectEmpty(kept_) ? RECT{0, 0, width_, height_}
                                 : RectIntersection(kept_, RECT{0, 0, width_, height_});
        keptPixels_.resize(PixelCount(kept_));
        CopyFromSurface(surface);
        return;
    }
    kept_ = RECT{};
    std::vector<std::uint32_t>().swap(keptPixels_);
}

void ShownPixels::CopyRow(const Surface& surface, int y, int left, int right,
                          std::uint32_t* out) const {
    const std::uint32_t* row = surface.Row(y);
    if (y < kept_.top || y >= kept_.bottom || right <= kept_.left || left >= kept_.right) {
        std::copy(row + left, row + right, out);
        return;
    }
    const int keptLeft = std::max<int>(left, kept_.left);
    const int keptRight = std::min<int>(right, kept_.right);
    std::copy(row + left, row + keptLeft, out);
    const std::uint32_t* kept = keptPixels_.data() + Offset(kept_, keptLeft, y);
    std::copy(kept, kept + (keptRight - keptLeft), out + (keptLeft - left));
    std::copy(row + keptRight, row + right, out + (keptRight - left));
}

void ShownPixels::CopyFromSurface(const Surface& surface) {
    for (LONG y = kept_.top; y < kept_.bottom; ++y) {
        std::copy(surface.Row(y) + kept_.left, surface.Row(y) + kept_.right,
                  keptPixels_.data() + Offset(kept_, kept_.left, y));
    }
}

}  // namespace platform
