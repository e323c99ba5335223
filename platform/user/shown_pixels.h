#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"
#include "wintypes.h"

namespace platform {

// What the screen shows of a top-level window. The window's thread draws on its surface,
// and what it draws is shown once the thread has finished (it is presented). Meanwhile
// the screen shows the part being drawn as it was: that part alone is kept aside before
// the drawing begins, and the rest is shown from the surface, which nothing draws on
// there. A window nobody is drawing thus has one copy of its pixels, not two.
class ShownPixels {
public:
    // Whether the surface has been presented at least once: until then nothing is shown.
    bool shown() const { return width_ > 0 && height_ > 0; }
    // The extent of what is shown, from the window's corner.
    int width() const { return width_; }
    int height() const { return height_; }

    // `box` of `surface` (surface coordinates) is about to be drawn on.
    void BeforeDrawing(const Surface& surface, const RECT& box);
    // `surface`, what is shown, is about to be replaced by a larger one.
    void BeforeReplacing(const Surface& surface);
    // What was drawn on `surface` is shown. While `drawingGoesOn` (a device context is
    // still open on it) the part kept aside is brought up to date and kept, since it may
    // still be drawn on; otherwise it is let go.
    void Present(const Surface& surface, bool drawingGoesOn);

    // Pixels [left, right) of row `y` as shown, into `out`; the span lies within the
    // extent shown and within `surface`.
    void CopyRow(const Surface& surface, int y, int left, int right, std::uint32_t* out) const;

private:
    void CopyFromSurface(const Surface& surface);

    int width_ = 0;
    int height_ = 0;
    RECT kept_{};  // within the extent; empty while nothing is being drawn
    std::vector<std::uint32_t> keptPixels_;  // kept_'s rows, one after the other
};

}  // namespace platform
