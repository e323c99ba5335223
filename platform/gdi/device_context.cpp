/*
 * Draws fills, lines, rectangles, pixels, blits and text for a device context, which targets
 * either a selected bitmap or a surface. Each operation asks for a fresh canvas, maps logical
 * coordinates onto it with ToCanvas, and limits itself to EffectiveClip. That clip lies within the
 * canvas, and this is what permits the unchecked pixel calls of Canvas. Colours are turned into
 * the target's pixel values before the loops begin. Blit is the central piece: it picks a direct
 * copy when source and destination share no memory and nothing is stretched, and otherwise reads
 * the source into a buffer first.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/stock_objects.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

RECT Normalized(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Dash patterns of cosmetic pens, in pixels on and off.
constexpr int kDash[2] = {18, 6};
constexpr int kDot[2] = {3, 3};

// A weighted mean with rounding: coverage 0 gives d and 255 gives s exactly. For d = 100, s = 200
// and a = 128 the sum is 38427, which gives 150.
std::uint32_t BlendChannel(std::uint32_t d, std::uint32_t s, std::uint32_t a) {
    return (d * (255 - a) + s * a + 127) / 255;
}

// A source pixel's value as a blit writes it into the destination: a monochrome bitmap in
// the destination's text and background colours, colour onto monochrome white where it is
// the source's background colour, otherwise the nearest colour the destination has.
class SourceValue {
public:
    // Keeps references to both canvases, so they must outlive this object. The source background
    // must come with its top byte clear, or it would match no pixel. An operation without a source
    // passes an invalid canvas, whose format is not compared.
    SourceValue(const Canvas& src, const Canvas& dst, std::uint32_t textValue,
                std::uint32_t bkValue, COLORREF sourceBk)
        : src_(src),
          dst_(dst),
          textValue_(textValue),
          bkValue_(bkValue),
          sourceBk_(sourceBk),
          sameFormat_(src.valid() && src.SameFormat(dst)) {}

    std::uint32_t operator()(std::uint32_t raw) {
        // The order of the tests matters: between two 1-bit pictures the bits are copied as they
        // are, before the text and background colours can come into play.
        if (src_.bitsPerPixel() == 1 && dst_.bitsPerPixel() == 1) return raw;
        if (src_.monochromeDdb()) return raw ? bkValue_ : textValue_;
        if (dst_.bitsPerPixel() == 1) return src_.ToColor(raw) == sourceBk_ ? 1u : 0u;
        if (sameFormat_) return raw;
        // Remembers the last conversion, so a run of equal pixels costs one palette search. The
        // starting key has its top byte set and matches no raw pixel, as raw values have at most
        // 24 bits.
        if (raw != lastRaw_) lastValue_ = dst_.FromColor(src_.ToColor(lastRaw_ = raw));
        return lastValue_;
    }
    // For the loops onto 32 bits, which decide these once.
    bool monochrome() const { return src_.monochromeDdb(); }
    bool sameFormat() const { return sameFormat_; }
    std::uint32_t textValue() const { return textValue_; }
    std::uint32_t bkValue() const { return bkValue_; }

private:
    const Canvas& src_;
    const Canvas& dst_;
    std::uint32_t textValue_, bkValue_;
    COLORREF sourceBk_;
    bool sameFormat_;
    std::uint32_t lastRaw_ = 0xFFFFFFFFu, lastValue_ = 0;
};

// An unstretched blit between two canvases that share no memory: the destination pixels
// of `clip` within `from` (those with a source pixel), each source pixel `offset` from its
// destination.
void CopyInPlace(const Region& clip, const RECT& from, POINT offset, const Canvas& src, Canvas& dst,
                 SourceValue& value, std::uint8_t code, std::uint32_t pattern) {
    // These tests let the loop below skip the per-pixel format switches in Get and Put.
    if (dst.bitsPerPixel() == 32 && (src.bitsPerPixel() == 32 || src.bitsPerPixel() == 1)) {
        // Onto the screen's format from its own or from one bit a pixel: the words and bits
        // read and written in place.
        const bool wide = src.bitsPerPixel() == 32;
        const bool mono = value.monochrome();
        const bool same = value.sameFormat();
        for (const RECT& clipPart : clip.rects()) {
            // Within `from` each destination pixel has a source pixel, so the offset reads below
            // stay inside the source.
            const RECT part = RectIntersection(clipPart, from);
            for (int cy = part.top; cy < part.bottom; ++cy) {
                auto* out = reinterpret_cast<std::uint32_t*>(dst.Row(cy));
                const std::uint8_t* in = src.Row(cy + offset.y);
                for (int cx = part.left; cx < part.right; ++cx) {
                    const auto px = static_cast<unsigned>(cx + offset.x);
                    const std::uint32_t raw =
                        wide ? reinterpret_cast<const std::uint32_t*>(in)[px] & 0x00FFFFFFu
                             : (in[px >> 3] >> (7 - (px & 7))) & 1u;
                    // The general conversion is left for 1-bit sources with a colour table.
                    const std::uint32_t s = mono   ? (raw ? value.bkValue() : value.textValue())
                                            : same ? raw
                                                   : value(raw);
                    // A plain copy (0xCC) does not read the destination. For the rest, the top
                    // byte is cleared before and after the operation, as an inversion would
                    // otherwise set it.
                    out[cx] =
                        (code == 0xCC ? s : RasterOp(code, pattern, s, out[cx] & 0x00FFFFFFu)) &
                        0x00FFFFFFu;
                }
            }
        }
        return;
    }
    // The raster operation works on full words, so its result is cut to what the format holds:
    // inverting 0 on a 4-bit picture must give 0xF.
    const std::uint32_t mask = dst.valueMask();
    for (const RECT& clipPart : clip.rects()) {
        const RECT part = RectIntersection(clipPart, from);
        for (int cy = part.top; cy < part.bottom; ++cy) {
            for (int cx = part.left; cx < part.right; ++cx) {
                const std::uint32_t s = value(src.Get(cx + offset.x, cy + offset.y));
                dst.Put(cx, cy,
                        code == 0xCC ? s : RasterOp(code, pattern, s, dst.Get(cx, cy)) & mask);
            }
        }
    }
}

}  // namespace

// A new context holds stock objects in each slot, so drawing works before anything is selected.
// The stock bitmap gets no selectedInto mark, as many contexts share it.
std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
    auto& stock = StockObjects::Instance();
    std::shared_ptr<DeviceContext> dc(new DeviceContext());
    dc->kind_ = Kind::Memory;
    dc->pen = stock.blackPen;
    dc->penHandle = stock.blackPenHandle;
    dc->brush = stock.whiteBrush;
    dc->brushHandle = stock.whiteBrushHandle;
    dc->font = stock.systemFont;
    dc->fontHandle = stock.systemFontHandle;
    dc->bitmap = stock.defaultBitmap;
    dc->bitmapHandle = stock.defaultBitmapHandle;
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateOnSurface(Surface* surface, POINT origin,
                                                              Region clip) {
    // Starts from a memory context to pick up the stock pen, brush and font, then drops the bitmap
    // so that drawing goes to the surface.
    auto dc = CreateMemory();
    dc->kind_ = Kind::Surface;
    dc->bitmap.reset();
    dc->bitmapHandle = nullptr;
    dc->surface_ = surface;
    dc->origin_ = origin;
    // Trimming the clip here once keeps later drawing inside the surface. Without a surface the
    // context exists but has no valid canvas.
    if (surface != nullptr)
        dc->surfaceClip_ = clip.Intersected(RECT{0, 0, surface->width(), surface->height()});
    return dc;
}

DeviceContext::~DeviceContext() {
    // For contexts that go away without DeleteDC, which has already released the bitmap otherwise.
    // A mark left behind would point at a dead context and block the bitmap's deletion.
    if (bitmap && bitmap->selectedInto == this) bitmap->selectedInto = nullptr;
}

int DeviceContext::bitsPerPixel() const {
    // No bitmap is left after DeleteDC; 1 is the answer then.
    if (kind_ == Kind::Memory) return bitmap ? bitmap->bitsPerPixel() : 1;
    return 32;
}

// Built anew at each call, as it points into whatever is selected at that moment. Do not keep one
// across a SelectObject.
Canvas DeviceContext::canvas() {
    if (kind_ == Kind::Memory) return bitmap ? bitmap->canvas() : Canvas();
    return surface_ != nullptr ? Canvas::Of(*surface_) : Canvas();
}

RECT DeviceContext::DeviceBounds() {
    if (kind_ == Kind::Memory)
        return bitmap ? RECT{0, 0, bitmap->width(), bitmap->height()} : RECT{};
    // Moves the clip's box back from surface to device coordinates: with the origin at (10, 20), a
    // box of 10, 20, 110, 70 becomes 0, 0, 100, 50. The user's clip is not considered.
    RECT box = surfaceClip_.Box();
    return RECT{box.left - origin_.x, box.top - origin_.y, box.right - origin_.x,
                box.bottom - origin_.y};
}

// The result is in canvas coordinates and within the canvas, a promise the drawing loops depend
// on.
Region DeviceContext::EffectiveClip() {
    Region base;
    if (kind_ == Kind::Memory) {
        if (bitmap) base = Region(RECT{0, 0, bitmap->width(), bitmap->height()});
    } else {
        base = surfaceClip_;
    }
    if (!userClip) return base;
    // The user's clip is in device coordinates, so it is moved by the origin but not by the
    // viewport. A copy is moved, so the stored clip does not drift from call to call.
    Region user = *userClip;
    user.Offset(origin_.x, origin_.y);
    return Region::Combine(base, user, Region::Op::And);
}

// The corners are mapped but not sorted; callers that accept reversed rectangles normalize them
// first.
RECT DeviceContext::ToCanvas(const RECT& r) const {
    POINT a = ToCanvas(r.left, r.top);
    POINT b = ToCanvas(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

void DeviceContext::FillSolid(const RECT& rect, COLORREF color) {
    Canvas c = canvas();
    if (!c.valid()) return;
    RECT target = ToCanvas(rect);
    if (RectEmpty(target)) return;
    std::uint32_t value = c.FromColor(color);
    // The region has a name so that it outlives the loop over its rectangles; a temporary could be
    // gone while its list is still being walked.
    const Region area = EffectiveClip().Intersected(target);
    for (const RECT& part : area.rects())
        for (int y = part.top; y < part.bottom; ++y) c.FillSpan(part.left, part.right, y, value);
}

void DeviceContext::PatternBlit(const RECT& rect, DWORD rop) {
    // Reversed rectangles give negative sizes, which Blit handles. With no source, an operation
    // that needs one draws nothing.
    Blit(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, 0, 0, 0, 0,
         rop);
}

void DeviceContext::FillRegion(const Region& logicalRegion, COLORREF color) {
    Canvas c = canvas();
    if (!c.valid()) return;
    Region target = logicalRegion;
    // Both shifts are needed: the viewport takes logical to device coordinates, the origin takes
    // device to canvas coordinates.
    target.Offset(viewportOrg.x + origin_.x, viewportOrg.y + origin_.y);
    std::uint32_t value = c.FromColor(color);
    const Region area = Region::Combine(EffectiveClip(), target, Region::Op::And);
    for (const RECT& part : area.rects())
        for (int y = part.top; y < part.bottom; ++y) c.FillSpan(part.left, part.right, y, value);
}

void DeviceContext::PlotPen(const Region& clip, Canvas& c, int x, int y, std::uint32_t value,
                            int width) {
    if (width <= 1) {
        // Clipping is tested for each pixel, so lines can run far outside the picture.
        if (clip.Contains(x, y)) c.Put(x, y, value);
        return;
    }
    // A round pen: every pixel within half the width of the point.
    int r = width / 2;
    // A quarter of the squared width, rounded. Width 3 gives 2, a full 3 by 3 block; width 5 gives
    // 6, which drops the four corners at distance 8 but keeps (2, 1) at 5.
    int limit = (width * width + 2) / 4;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= limit && clip.Contains(x + dx, y + dy))
                c.Put(x + dx, y + dy, value);
}

// Bresenham's line from the first point up to but not including the last, so joined lines do not
// draw their shared point twice and a line of no length draws nothing. The dash pattern starts
// afresh with each call.
void DeviceContext::DrawLine(POINT from, POINT to) {
    if (!pen || pen->style == Pen::Style::Null) return;
    Canvas c = canvas();
    if (!c.valid()) return;
    Region clip = EffectiveClip();
    std::uint32_t value = c.FromColor(pen->color);
    std::uint32_t gapValue = c.FromColor(bkColor);
    const int* pattern = pen->style == Pen::Style::Dash  ? kDash
                         : pen->style == Pen::Style::Dot ? kDot
                                                         : nullptr;
    POINT a = ToCanvas(from.x, from.y);
    POINT b = ToCanvas(to.x, to.y);
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1), dx = 3,
    // dy = -1 and err = 2: the pixels are (0, 0), (1, 0) and (2, 1), and the loop stops on
    // reaching (3, 1).
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    int step = 0;
    while (x != b.x || y != b.y) {
        bool on = true;
        // With the dash pattern, steps 0 to 17 are on and 18 to 23 are gap, then it repeats.
        if (pattern != nullptr) on = (step % (pattern[0] + pattern[1])) < pattern[0];
        if (on)
            PlotPen(clip, c, x, y, value, pen->width);
        else if (bkMode == OPAQUE)
            PlotPen(clip, c, x, y, gapValue, pen->width);
        ++step;
        // Both tests use the same doubled error, taken before either update; that is how a
        // diagonal step moves x and y together.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void DeviceContext::DrawRectangle(const RECT& rect) {
    RECT r = Normalized(rect);
    bool framed = pen && pen->style != Pen::Style::Null;
    if (brush && !brush->null) {
        // Inside a frame the fill leaves one pixel free on each side. Without a pen it still stops
        // one pixel short at the right and bottom, so a 10 by 10 rectangle fills 9 by 9.
        RECT inside = framed ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                             : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
        FillSolid(inside, brush->color);
    }
    if (!framed || r.right - r.left < 1 || r.bottom - r.top < 1) return;
    // Right and bottom are exclusive, so the frame runs along the pixels just before them.
    POINT corners[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
        // Too thin for a frame: the pen covers the whole rectangle.
        for (int y = r.top; y < r.bottom; ++y) DrawLine({r.left, y}, {r.right, y});
        return;
    }
    // Each side leaves out its end point, which the next side starts with, so the four together
    // close the frame.
    for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4]);
}

bool DeviceContext::SetPixelColor(int x, int y, COLORREF color, COLORREF* actual) {
    Canvas c = canvas();
    if (!c.valid()) return false;
    POINT p = ToCanvas(x, y);
    // Outside the clip nothing is written and `actual` is left as it was.
    if (!EffectiveClip().Contains(p.x, p.y)) return false;
    std::uint32_t value = c.FromColor(color);
    c.Put(p.x, p.y, value);
    // Converted back from the stored value, so the caller learns what the format could hold: on a
    // 1-bit bitmap without a colour table that is black or white.
    if (actual != nullptr) *actual = c.ToColor(value);
    return true;
}

COLORREF DeviceContext::GetPixelColor(int x, int y) {
    Canvas c = canvas();
    if (!c.valid()) return CLR_INVALID;
    POINT p = ToCanvas(x, y);
    // The user's clip counts for reading too: a clipped pixel reads as invalid.
    if (!EffectiveClip().Contains(p.x, p.y)) return CLR_INVALID;
    return c.ToColor(c.Get(p.x, p.y));
}

// False means a source was needed and not given. A blit that ends up with nothing to draw, through
// zero sizes, clipping or a missing canvas, still succeeds.
bool DeviceContext::Blit(int x, int y, int w, int h, DeviceContext* source, int sx, int sy, int sw,
                         int sh, DWORD rop, std::optional<COLORREF> transparent) {
    auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    // The code is a truth table whose bit index is pattern 4, source 2, destination 1, so entries
    // that differ in the source lie two bits apart. For 0xCC the comparison leaves 0x33, so the
    // source counts; for 0xF0 it leaves 0, so it does not.
    bool usesSource = (((code >> 2) ^ code) & 0x33) != 0;
    if (usesSource && source == nullptr) return false;
    if (!usesSource) {
        // Equal sizes keep an unused source from triggering the zero test or the scaling below.
        sw = w;
        sh = h;
    }
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    bool mirrorX = false, mirrorY = false;
    if (w < 0) {
        // A negative width runs leftwards and includes the starting pixel: x = 10 with w = -3
        // covers 8 to 10, so x becomes 8 and w becomes 3.
        x += w + 1;
        w = -w;
        mirrorX = !mirrorX;
    }
    if (h < 0) {
        y += h + 1;
        h = -h;
        mirrorY = !mirrorY;
    }
    if (sw < 0) {
        sx += sw + 1;
        sw = -sw;
        // Toggled, not set: when source and destination are both reversed the two mirrorings
        // cancel.
        mirrorX = !mirrorX;
    }
    if (sh < 0) {
        sy += sh + 1;
        sh = -sh;
        mirrorY = !mirrorY;
    }

    Canvas dst = canvas();
    if (!dst.valid()) return true;
    POINT d0 = ToCanvas(x, y);
    RECT target{d0.x, d0.y, d0.x + w, d0.y + h};
    Region clip = EffectiveClip().Intersected(target);
    // Leaving here spares the source any reading when nothing would be visible.
    if (clip.empty()) return true;

    const std::uint32_t mask = dst.valueMask();
    const std::uint32_t pattern = brush && !brush->null ? dst.FromColor(brush->color) : 0u;

    // The source rectangle, in source canvas coordinates; pixels outside the source are left
    // alone.
    RECT have{};
    Canvas src;
    POINT s0{};
    std::uint32_t textValue = 0, bkValue = 0;
    if (usesSource) {
        src = source->canvas();
        if (!src.valid()) return true;
        s0 = source->ToCanvas(sx, sy);
        // Cut to the source's pixels before anything is read, since Get does not check. The
        // source's own clip is not applied.
        have = RectIntersection(RECT{s0.x, s0.y, s0.x + sw, s0.y + sh},
                                RECT{0, 0, src.width(), src.height()});
        if (RectEmpty(have)) return true;
        // A monochrome source takes the colours of the destination context, not those of its own.
        textValue = dst.FromColor(textColor);
        bkValue = dst.FromColor(bkColor);
    }

    SourceValue converted(src, dst, textValue, bkValue,
                          source != nullptr ? source->bkColor & 0x00FFFFFFu : 0u);
    if (usesSource && !transparent && !mirrorX && !mirrorY && w == sw && h == sh &&
        !src.Overlaps(dst)) {
        // A plain copy between two pictures: each pixel read where it is.
        const RECT from{have.left - s0.x + target.left, have.top - s0.y + target.top,
                        have.right - s0.x + target.left, have.bottom - s0.y + target.top};
        // The offset leads from a destination pixel to its source: with the target's left at 50
        // and the source's at 10 it is -40, so column 50 reads column 10.
        CopyInPlace(clip, from, POINT{s0.x - target.left, s0.y - target.top}, src, dst, converted,
                    code, pattern);
        return true;
    }

    // Otherwise the source rectangle is read once first (the source may be the destination)
    // and converted to destination values.
    std::vector<std::uint32_t> values;
    // A separate flag marks the transparent pixels, because every pixel value is a possible colour
    // and none could be set aside to mean "skip".
    std::vector<std::uint8_t> usable;
    if (usesSource) {
        const auto haveW = static_cast<std::size_t>(have.right - have.left);
        values.resize(haveW * static_cast<std::size_t>(have.bottom - have.top));
        usable.assign(values.size(), 1);
        std::size_t k = 0;
        for (int py = have.top; py < have.bottom; ++py) {
            for (int px = have.left; px < have.right; ++px, ++k) {
                std::uint32_t raw = src.Get(px, py);
                // Compared before conversion, so the transparent colour is matched against the
                // source's own colours rather than what they become in the destination.
                if (transparent && src.ToColor(raw) == (*transparent & 0x00FFFFFFu)) {
                    usable[k] = 0;
                    continue;
                }
                values[k] = converted(raw);
            }
        }
        // Source rectangle origin in canvas coordinates, for the mapping below.
        have = RECT{have.left - s0.x, have.top - s0.y, have.right - s0.x, have.bottom - s0.y};
    }
    const int haveW = have.right - have.left;

    for (const RECT& part : clip.rects()) {
        for (int cy = part.top; cy < part.bottom; ++cy) {
            int j = cy - target.top;
            // Samples at the middle of the destination pixel. Stretching 2 rows to 4 gives 0, 0,
            // 1, 1; shrinking 4 to 2 gives 1 and 3. The 64-bit product avoids overflow, and the
            // result stays below sh.
            int srcJ = h == sh ? j : static_cast<int>((2LL * j + 1) * sh / (2LL * h));
            if (mirrorY) srcJ = sh - 1 - srcJ;
            for (int cx = part.left; cx < part.right; ++cx) {
                std::uint32_t s = 0;
                if (usesSource) {
                    int i = cx - target.left;
                    int srcI = w == sw ? i : static_cast<int>((2LL * i + 1) * sw / (2LL * w));
                    // Mirrored after scaling, so a mirrored picture uses the same samples in
                    // reverse order.
                    if (mirrorX) srcI = sw - 1 - srcI;
                    if (srcI < have.left || srcI >= have.right || srcJ < have.top ||
                        srcJ >= have.bottom)
                        continue;
                    auto k = static_cast<std::size_t>(srcJ - have.top) *
                                 static_cast<std::size_t>(haveW) +
                             static_cast<std::size_t>(srcI - have.left);
                    if (!usable[k]) continue;
                    s = values[k];
                }
                std::uint32_t out =
                    code == 0xCC ? s : RasterOp(code, pattern, s, dst.Get(cx, cy)) & mask;
                dst.Put(cx, cy, out);
            }
        }
    }
    return true;
}

// Works in passes: measure, fill the background, draw the glyphs, then the lines. Custom advances
// count UTF-16 units, one entry each, and must cover the whole text.
void DeviceContext::DrawString(int x, int y, std::u16string_view text, const INT* advances,
                               const RECT* clipRect, int underlineIndex) {
    Canvas c = canvas();
    if (!c.valid() || !font) return;
    const Font& f = *font;
    const Font::Metrics& m = f.metrics();
    Region clip = EffectiveClip();
    if (clipRect != nullptr) clip = clip.Intersected(ToCanvas(Normalized(*clipRect)));
    if (clip.empty()) return;

    // Pen positions of every UTF-16 unit, and the total width.
    std::vector<int> positions(text.size() + 1, 0);
    // Stays 0 for the second unit of a surrogate pair, which tells the glyph loop to skip it.
    std::vector<char32_t> points(text.size(), 0);
    int penX = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        char32_t cp = NextCodePoint(text, i);
        points[start] = cp;
        int advance = 0;
        // NextCodePoint has moved i past the character, so a surrogate pair takes the sum of its
        // two entries.
        if (advances != nullptr)
            for (std::size_t k = start; k < i; ++k) advance += advances[k];
        else
            advance = f.Advance(cp);
        // Both units of a pair get the position of the character's start, and the next write sets
        // where the following one begins. After the last character that is the extra entry at
        // text.size(). A pair 10 wide gives 0, 0, 10.
        for (std::size_t k = start; k < i; ++k) positions[k] = penX;
        penX += advance;
        positions[i] = penX;
    }
    POINT origin = ToCanvas(x, y);
    // The whole cell is filled before any glyph is drawn; filling per character would wipe out
    // parts of a glyph that reach into the next one.
    if (bkMode == OPAQUE) {
        std::uint32_t bk = c.FromColor(bkColor);
        RECT cell{origin.x, origin.y, origin.x + penX, origin.y + m.height};
        const Region area = clip.Intersected(cell);
        for (const RECT& part : area.rects())
            for (int py = part.top; py < part.bottom; ++py)
                for (int px = part.left; px < part.right; ++px) c.Put(px, py, bk);
    }

    const std::uint32_t textValue = c.FromColor(textColor);
    const std::uint32_t textXrgb = XrgbFromColorref(textColor & 0x00FFFFFFu);
    const RECT box = clip.Box();
    // A clip of one rectangle equals its box, so the box tests alone decide and the costlier
    // Contains is skipped.
    const bool simpleClip = clip.rects().size() == 1;
    const int baseline = origin.y + m.ascent;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (points[i] == 0) continue;  // second half of a surrogate pair
        const Font::Glyph& g = f.GetGlyph(points[i]);
        int gx = origin.x + positions[i] + g.left;
        int gy = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            int py = gy + row;
            if (py < box.top || py >= box.bottom) continue;
            for (int col = 0; col < g.width; ++col) {
                int px = gx + col;
                if (px < box.left || px >= box.right) continue;
                std::uint32_t a = g.coverage[static_cast<std::size_t>(row * g.width + col)];
                if (a == 0 || (!simpleClip && !clip.Contains(px, py))) continue;
                // With 8 bits or fewer a blended shade may be missing from the colour table, so
                // edges are not smoothed: coverage of 128 and up is drawn in the text colour, less
                // is left out. Full coverage takes the same short way in the deeper formats.
                if (a == 255 || c.bitsPerPixel() <= 8) {
                    if (a >= 128) c.Put(px, py, textValue);
                    continue;
                }
                // Blends with what is there now, background fill and earlier glyphs included.
                std::uint32_t d = c.ToXrgb(c.Get(px, py));
                std::uint32_t blended =
                    (BlendChannel((d >> 16) & 0xFF, (textXrgb >> 16) & 0xFF, a) << 16) |
                    (BlendChannel((d >> 8) & 0xFF, (textXrgb >> 8) & 0xFF, a) << 8) |
                    BlendChannel(d & 0xFF, textXrgb & 0xFF, a);
                // From 24 bits up the blended 0x00RRGGBB is itself the pixel value; 16 bits must
                // be packed through the masks.
                c.Put(px, py,
                      c.bitsPerPixel() >= 24 ? blended : c.FromColor(ColorrefFromXrgb(blended)));
            }
        }
    }

    auto hline = [&](int x0, int x1, int py, int thickness) {
        for (int t = 0; t < thickness; ++t)
            for (int px = x0; px < x1; ++px)
                if (clip.Contains(px, py + t)) c.Put(px, py + t, textValue);
    };
    // Grows with the font but stays at least one pixel: an em of 12 gives 1, an em of 28 gives 2.
    int thickness = std::max(1, m.em / 14);
    if (f.underline()) hline(origin.x, origin.x + penX, baseline + 1, thickness);
    if (f.strikeOut()) hline(origin.x, origin.x + penX, baseline - m.ascent / 3, thickness);
    // The index counts UTF-16 units; a negative one or one past the end underlines nothing.
    if (underlineIndex >= 0 && static_cast<std::size_t>(underlineIndex) < text.size()) {
        auto u = static_cast<std::size_t>(underlineIndex);
        std::size_t next = u;
        // Called for its effect on `next`, which moves past the character, so a surrogate pair is
        // underlined over its full width.
        NextCodePoint(text, next);
        hline(origin.x + positions[u], origin.x + positions[next], baseline + 1, thickness);
    }
}

}  // namespace platform
