#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace platform {

// A list of images of one size, each with its own see-through pixels, drawn onto device
// contexts. The images are kept as 0x00RRGGBB pixels whatever colour depth was asked for.
class ImageList {
public:
    // Non-positive sizes are refused by the caller; `masked` gives every image a mask.
    ImageList(int width, int height, bool masked, int initialCapacity);

    int width() const { return width_; }
    int height() const { return height_; }
    bool masked() const { return masked_; }
    int count() const { return static_cast<int>(images_.size()); }

    // Adds every width-wide image of `strip` (strip.width() / width of them) and returns
    // the index of the first, or -1 when the strip holds none. Where `mask` is white the
    // image is see-through; a missing mask (or a list without masks) sees through nothing.
    int AddStrip(const Surface& strip, const Surface* mask);
    // As AddStrip, with every pixel of `key` see-through and turned black in the image.
    int AddStripKeyed(const Surface& strip, COLORREF key);
    // Puts one image (scaled to the list's size) in place of image `index`, or adds it
    // when index is -1. Returns its index, or -1 for an index out of range.
    int Replace(int index, const Surface& image, const Surface* mask);
    bool Remove(int index);  // -1 removes all

    // Draws image `index` with its top-left at (x, y): ILD_NORMAL, ILD_TRANSPARENT,
    // ILD_MASK and ILD_IMAGE; the blend styles draw as ILD_NORMAL.
    bool Draw(HDC dc, int index, int x, int y, UINT style) const;

    COLORREF bkColor() const { return bkColor_; }
    COLORREF SetBkColor(COLORREF color);

    // One image's pixels and whether each is see-through, for tests and the drawing.
    const Surface& ImagePixels(int index) const { return images_[Slot(index)].color; }
    bool IsTransparent(int index, int x, int y) const;

private:
    struct Image {
        Surface color;
        std::vector<std::uint8_t> transparent;  // one per pixel, row by row
    };

    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
    Image Cut(const Surface& strip, int left, const Surface* mask, int maskLeft) const;

    int width_ = 0;
    int height_ = 0;
    bool masked_ = false;
    COLORREF bkColor_ = 0xFFFFFFFFu;  // CLR_NONE
    std::vector<Image> images_;
};

}  // namespace platform
