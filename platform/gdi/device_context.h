#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace platform {

// A device context: where drawing goes and with what.
//
// A memory context draws onto the bitmap selected into it (a 1 × 1 monochrome bitmap
// until another is selected). A surface context draws onto a region of a surface (a
// window's, or the screen): device point (0, 0) is `origin` on the surface, and nothing
// is drawn outside `clip`. Logical coordinates are device coordinates moved by the
// viewport origin.
class DeviceContext : public GdiObject {
public:
    enum class Kind { Memory, Surface };

    static std::shared_ptr<DeviceContext> CreateMemory();
    // `clip` is in surface coordinates; the surface must outlive the context.
    static std::shared_ptr<DeviceContext> CreateOnSurface(Surface* surface, POINT origin,
                                                          Region clip);

    ~DeviceContext() override;

    Kind kind() const { return kind_; }
    // Bits per pixel of bitmaps compatible with this context.
    int bitsPerPixel() const;
    Canvas canvas();

    // Attributes.
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT viewportOrg{};
    POINT currentPosition{};
    // Set by GetDC, so that ReleaseDC knows to delete the context.
    bool fromGetDC = false;
    HWND window = nullptr;
    std::shared_ptr<const void> holder;  // HoldWhileOpen's

    // Selections. The handles are what SelectObject hands back.
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap;  // memory contexts only
    void* penHandle = nullptr;
    void* brushHandle = nullptr;
    void* fontHandle = nullptr;
    void* bitmapHandle = nullptr;

    // The clip set by SelectClipRgn and friends, in device coordinates; none = no limit.
    std::optional<Region> userClip;
    // What drawing may touch, in canvas coordinates.
    Region EffectiveClip();
    // The base area (the bitmap or the surface region), in device coordinates.
    RECT DeviceBounds();

    POINT ToCanvas(int x, int y) const {
        return POINT{x + viewportOrg.x + origin_.x, y + viewportOrg.y + origin_.y};
    }
    RECT ToCanvas(const RECT& r) const;
    // Device coordinates of a logical point.
    POINT ToDevice(int x, int y) const { return POINT{x + viewportOrg.x, y + viewportOrg.y}; }
    POINT origin() const { return origin_; }

    // Drawing, in logical coordinates.
    void FillSolid(const RECT& rect, COLORREF color);
    // A raster operation with the selected brush as pattern and no source.
    void PatternBlit(const RECT& rect, DWORD rop);
    void FillRegion(const Region& deviceRegion, COLORREF color);
    void DrawLine(POINT from, POINT to);  // with the selected pen; `to` is not drawn
    void DrawRectangle(const RECT& rect);
    bool SetPixelColor(int x, int y, COLORREF color, COLORREF* actual);
    COLORREF GetPixelColor(int x, int y);
    // Copies (with stretching) from `source`; `transparent` skips source pixels of that
    // colour. False when the operation needs a source and there is none.
    bool Blit(int x, int y, int w, int h, DeviceContext* source, int sx, int sy, int sw, int sh,
              DWORD rop, std::optional<COLORREF> transparent = std::nullopt);

    // Text with the selected font. (x, y) is the top-left of the text cell; `advances`
    // (one per UTF-16 unit, may be null) replace the font's; `clip` limits the glyphs.
    void DrawString(int x, int y, std::u16string_view text, const INT* advances, const RECT* clip,
                    int underlineIndex = -1);
    const Font& currentFont() const { return *font; }

private:
    DeviceContext() : GdiObject(Type::DeviceContext) {}
    void PlotPen(const Region& clip, Canvas& c, int x, int y, std::uint32_t value, int width);

    Kind kind_ = Kind::Memory;
    Surface* surface_ = nullptr;
    POINT origin_{};
    Region surfaceClip_;
};

// The ternary raster operation `code` (bits 16-23 of a ROP) applied bitwise. Inline: blits
// apply it to every pixel.
inline std::uint32_t RasterOp(std::uint8_t code, std::uint32_t pattern, std::uint32_t source,
                              std::uint32_t dest) {
    switch (code) {
        case 0xCC:
            return source;
        case 0x33:
            return ~source;
        case 0x88:
            return source & dest;
        case 0xEE:
            return source | dest;
        case 0x66:
            return source ^ dest;
        case 0xF0:
            return pattern;
        case 0x00:
            return 0;
        case 0xFF:
            return ~0u;
        case 0x55:
            return ~dest;
        default:
            break;
    }
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (((code >> i) & 1) == 0) continue;
        r |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) &
             ((i & 1) ? dest : ~dest);
    }
    return r;
}

}  // namespace platform
