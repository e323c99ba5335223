/*
 * Keeps a surface's pixel pointer in step with whoever owns the pixels. A non-empty storage_ marks
 * an owner, with first_ pointing into it; a view leaves storage_ empty and points at outside
 * memory, which must outlive it. Copying goes through Adopt, which treats the two cases
 * differently, while moving hands over the pointer and empties the source.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <utility>

namespace platform {

Surface::Surface(int width, int height) {
    if (width <= 0 || height <= 0) return;
    storage_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    first_ = storage_.data();
    width_ = width;
    height_ = height;
    stride_ = width;
}

Surface Surface::View(std::uint32_t* firstRow, int width, int height, std::ptrdiff_t stride) {
    Surface s;
    if (firstRow == nullptr || width <= 0 || height <= 0) return s;
    s.first_ = firstRow;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = stride;
    return s;
}

void Surface::Adopt(const Surface& other) {
    width_ = other.width_;
    height_ = other.height_;
    if (other.owned()) {
        storage_ = other.storage_;
        // Must point at the new copy; other.first_ would tie this surface to the other one's
        // buffer.
        first_ = storage_.data();
        stride_ = other.stride_;
    } else {
        // Dropping earlier pixels makes owned() false, so later copies of this surface are views
        // too.
        storage_.clear();
        first_ = other.first_;
        stride_ = other.stride_;
    }
}

Surface::Surface(const Surface& other) { Adopt(other); }

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) Adopt(other);
    return *this;
}

// Moving the vector keeps its buffer in place, so the old first_ stays valid for an owner as well
// as for a view.
Surface::Surface(Surface&& other) noexcept
    : storage_(std::move(other.storage_)),
      first_(std::exchange(other.first_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        storage_ = std::move(other.storage_);
        first_ = std::exchange(other.first_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        stride_ = std::exchange(other.stride_, 0);
    }
    return *this;
}

void Surface::Fill(std::uint32_t xrgb) {
    // Goes row by row because a view's rows may be further apart than its width, or run backwards;
    // pixels between rows are left alone.
    for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, xrgb);
}

}  // namespace platform
