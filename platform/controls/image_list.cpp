/*
 * Stores equally sized images as colour pixels plus a see-through flag for each pixel, and draws
 * them onto device contexts. Strips and single images all pass through one cutting step, which
 * fixes both parts when an image is added. Drawing then picks between a plain copy, a copy filled
 * with the background colour and a two-step masked blit, depending on the style, the mask and the
 * background colour.
 */
#include "platform/controls/image_list.h"

#include <algorithm>
#include <cstddef>

#include "commctrl.h"
#include "platform/controls/bitmap_pixels.h"
#include "platform/controls/pixel_dib.h"

namespace platform {

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFFu;

}  // namespace

ImageList::ImageList(int width, int height, bool masked, int initialCapacity)
    : width_(width), height_(height), masked_(masked) {
    // The capacity is only a hint, so it is clamped: a negative value reserves nothing and a huge
    // one no more than 256 slots.
    images_.reserve(static_cast<std::size_t>(std::clamp(initialCapacity, 0, 256)));
}

// Builds one list-sized image from the strip columns starting at left. The flags start at 0, so a
// pixel is opaque unless the list is masked and either the strip doesn't reach it or the mask is
// white there.
ImageList::Image ImageList::Cut(const Surface& strip, int left, const Surface* mask,
                                int maskLeft) const {
    Image image;
    image.color = Surface(width_, height_);  // black beyond the strip's rows
    image.transparent.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                             0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x);
            if (y < strip.height() && left + x < strip.width()) {
                image.color.Set(x, y, strip.At(left + x, y) & kWhite);
            } else if (masked_) {
                image.transparent[at] = 1;  // nothing to show there
                continue;
            }
            // A mask smaller than the strip leaves the pixels it doesn't cover opaque.
            if (masked_ && mask != nullptr && y < mask->height() && maskLeft + x < mask->width())
                image.transparent[at] = (mask->At(maskLeft + x, y) & kWhite) == kWhite ? 1 : 0;
        }
    }
    return image;
}

int ImageList::AddStrip(const Surface& strip, const Surface* mask) {
    // Leftover columns are dropped: a 50-pixel strip in a list 16 wide gives 3 images and ignores
    // the last 2 columns.
    int n = strip.width() / width_;
    if (n <= 0) return -1;
    int first = count();
    for (int i = 0; i < n; ++i) images_.push_back(Cut(strip, i * width_, mask, i * width_));
    return first;
}

int ImageList::AddStripKeyed(const Surface& strip, COLORREF key) {
    int n = strip.width() / width_;
    if (n <= 0) return -1;
    // A COLORREF holds red in its low byte while surfaces hold it in the third, so pure red
    // 0x000000FF becomes 0x00FF0000 before comparing.
    const std::uint32_t keyXrgb = XrgbFromColorref(key) & kWhite;
    int first = count();
    for (int i = 0; i < n; ++i) {
        // No mask is passed, so the key alone decides inside the strip; rows below it are already
        // see-through in a masked list.
        Image image = Cut(strip, i * width_, nullptr, 0);
        if (masked_) {
            for (int y = 0; y < height_ && y < strip.height(); ++y) {
                for (int x = 0; x < width_; ++x) {
                    if (image.color.At(x, y) != keyXrgb) continue;
                    image.transparent[static_cast<std::size_t>(y) *
                                          static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)] = 1;
                    image.color.Set(x, y, 0);
                }
            }
        }
        images_.push_back(std::move(image));
    }
    return first;
}

int ImageList::Replace(int index, const Surface& image, const Surface* mask) {
    if (index < -1 || index >= count()) return -1;
    // Scaling first means the cut finds a source pixel for every position, so nothing is padded.
    Surface scaled = image.width() == width_ && image.height() == height_
                         ? image
                         : ScaleNearest(image, width_, height_);
    Surface scaledMask;
    if (mask != nullptr)
        scaledMask = mask->width() == width_ && mask->height() == height_
                         ? *mask
                         : ScaleNearest(*mask, width_, height_);
    Image cut = Cut(scaled, 0, mask != nullptr ? &scaledMask : nullptr, 0);
    if (index == -1) {
        images_.push_back(std::move(cut));
        return count() - 1;
    }
    images_[Slot(index)] = std::move(cut);
    return index;
}

bool ImageList::Remove(int index) {
    if (index == -1) {
        images_.clear();
        return true;
    }
    if (index < 0 || index >= count()) return false;
    // Later images move down one place: after removing 1, the former image 2 answers to index 1.
    images_.erase(images_.begin() + index);
    return true;
}

COLORREF ImageList::SetBkColor(COLORREF color) {
    COLORREF old = bkColor_;
    bkColor_ = color;
    return old;
}

bool ImageList::IsTransparent(int index, int x, int y) const {
    // Neither the index nor the coordinates are checked here, so the caller must keep them in
    // range.
    const Image& image = images_[Slot(index)];
    return image.transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x)] != 0;
}

bool ImageList::Draw(HDC dc, int index, int x, int y, UINT style) const {
    if (dc == nullptr || index < 0 || index >= count()) return false;
    const Image& image = images_[Slot(index)];
    auto transparentAt = [&](int px, int py) {
        return image.transparent[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(px)] != 0;
    };

    // Tested first, so ILD_MASK wins over the other styles. A list without masks draws a solid
    // black rectangle.
    if (style & ILD_MASK) {
        Surface maskPixels(width_, height_);
        for (int py = 0; py < height_; ++py)
            for (int px = 0; px < width_; ++px)
                maskPixels.Set(px, py, masked_ && transparentAt(px, py) ? kWhite : 0);
        PixelDib dib(maskPixels);
        return dib.valid() && BitBlt(dc, x, y, width_, height_, dib.dc(), 0, 0, SRCCOPY);
    }

    // ILD_NORMAL is see-through only while no background colour is set, which is how a new list
    // starts. ILD_TRANSPARENT ignores the background colour, and ILD_IMAGE ignores the mask
    // altogether.
    const bool seeThrough =
        masked_ && !(style & ILD_IMAGE) &&
        ((style & ILD_TRANSPARENT) || bkColor_ == CLR_NONE || bkColor_ == CLR_DEFAULT);
    if (!seeThrough) {
        // Filling a copy keeps the stored image unchanged, so a later SetBkColor takes effect at
        // the next draw.
        Surface opaque = image.color;
        if (masked_ && !(style & ILD_IMAGE)) {
            // A list with a background colour fills its see-through pixels with it.
            const std::uint32_t bk = XrgbFromColorref(bkColor_);
            for (int py = 0; py < height_; ++py)
                for (int px = 0; px < width_; ++px)
                    if (transparentAt(px, py)) opaque.Set(px, py, bk);
        }
        PixelDib dib(opaque);
        return dib.valid() && BitBlt(dc, x, y, width_, height_, dib.dc(), 0, 0, SRCCOPY);
    }

    // Keep the destination where the image is see-through: AND a mask in (white there,
    // black elsewhere), then OR the image in with black where it is see-through.
    Surface andMask(width_, height_);
    Surface orImage(width_, height_);
    bool anyTransparent = false;
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            bool t = transparentAt(px, py);
            anyTransparent = anyTransparent || t;
            andMask.Set(px, py, t ? kWhite : 0);
            orImage.Set(px, py, t ? 0 : image.color.At(px, py));
        }
    }
    PixelDib colour(orImage);
    if (!colour.valid()) return false;
    // With no see-through pixel the AND step would only blacken the whole rectangle, so one copy
    // gives the same result.
    if (!anyTransparent) return BitBlt(dc, x, y, width_, height_, colour.dc(), 0, 0, SRCCOPY);
    PixelDib mask(andMask);
    if (!mask.valid()) return false;
    // The AND must come first to clear the opaque pixels, or the OR would mix old and new colours.
    // Over 0x00336699, an opaque pixel goes to 0 and then to the image's colour; a see-through one
    // stays 0x00336699 through both steps.
    return BitBlt(dc, x, y, width_, height_, mask.dc(), 0, 0, SRCAND) &&
           BitBlt(dc, x, y, width_, height_, colour.dc(), 0, 0, SRCPAINT);
}

}  // namespace platform
