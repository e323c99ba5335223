// Icons made from bitmaps, drawing them, and their pixels for the event log.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api_support.h"
#include "platform/gdi/icon.h"

using namespace platform;

namespace {

// The colour and see-through bit of every pixel of a finished icon: a 1-bit mask and a
// 32-bit colour image or none, as CreateIconIndirect keeps them.
IconImage ReadIconImage(Icon& ic) {
    IconImage image;
    image.width = ic.width;
    image.height = ic.height;
    image.pixels.resize(static_cast<std::size_t>(ic.width) * static_cast<std::size_t>(ic.height));
    const Canvas mask = ic.mask->canvas();
    // A monochrome icon gets an empty canvas here, and its valid() test below then picks where the
    // colours come from.
    const Canvas color = ic.color ? ic.color->canvas() : Canvas();
    // Bits run from the highest downwards in each byte: x = 10 is byte 1, shifted right by 7 - 2 =
    // 5. The lambda checks no bounds, so callers must stay inside the mask.
    auto maskBit = [&](int x, int y) {
        const std::uint8_t* row = mask.Row(y);
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    };
    for (int y = 0; y < ic.height; ++y) {
        IconPixel* row =
            image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(ic.width);
        const auto* colors =
            color.valid() ? reinterpret_cast<const std::uint32_t*>(color.Row(y)) : nullptr;
        for (int x = 0; x < ic.width; ++x) {
            IconPixel& p = row[x];
            // The icon's size comes from the colour bitmap, so the mask may be smaller. Pixels
            // beyond it count as opaque, and the range tests must come before maskBit to keep the
            // read inside the mask.
            const bool seeThrough = x < mask.width() && y < mask.height() && maskBit(x, y) != 0;
            // Without a colour image the colour is the XOR bit, one icon height further down: in a
            // 32-pixel-high icon, row 5 takes its colour from mask row 37.
            if (colors != nullptr)
                p.color = ColorrefFromXrgb(colors[x] & 0x00FFFFFFu);
            else
                p.color = maskBit(x, y + ic.height) ? RGB(255, 255, 255) : RGB(0, 0, 0);
            p.opaque = !seeThrough;
        }
    }
    return image;
}

}  // namespace

namespace platform {

std::optional<IconImage> IconPixels(HICON icon) {
    auto ic = ObjectFrom<Icon>(icon);
    if (!ic) return std::nullopt;
    return ic->image;
}

}  // namespace platform

HICON CreateIconIndirect(PICONINFO piconinfo) {
    if (piconinfo == nullptr) return nullptr;
    auto mask = ObjectFrom<Bitmap>(piconinfo->hbmMask);
    if (!mask) return nullptr;
    auto color = piconinfo->hbmColor ? ObjectFrom<Bitmap>(piconinfo->hbmColor) : nullptr;
    // No colour bitmap means a monochrome icon, but a colour handle that does not resolve is an
    // error and must not pass for one.
    if (piconinfo->hbmColor != nullptr && !color) return nullptr;
    auto icon = std::make_shared<Icon>();
    icon->isIcon = piconinfo->fIcon != FALSE;
    icon->xHotspot = piconinfo->xHotspot;
    icon->yHotspot = piconinfo->yHotspot;
    // The icon keeps copies: the caller deletes its bitmaps afterwards.
    icon->mask = mask->Converted(1, Bitmap::Kind::Ddb);
    if (color) {
        icon->color = color->Converted(32, Bitmap::Kind::Ddb);
        icon->width = color->width();
        icon->height = color->height();
    } else {
        // A height of 1 would halve to an icon of no rows. An odd height such as 65 gives 32 rows
        // and leaves the last mask row unused.
        if (mask->height() < 2) return nullptr;
        icon->width = mask->width();
        icon->height = mask->height() / 2;
    }
    // Either conversion can yield null, and ReadIconImage dereferences the mask, so this test has
    // to come before it.
    if (!icon->mask || (color && !icon->color)) return nullptr;
    icon->image = ReadIconImage(*icon);
    return AddHandle<HICON>(icon);
}

BOOL DestroyIcon(HICON hIcon) {
    if (!ObjectFrom<Icon>(hIcon)) return FALSE;
    return GdiHandleTable::Instance().Remove(hIcon) ? TRUE : FALSE;
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    auto icon = ObjectFrom<Icon>(hIcon);
    if (!icon || piconinfo == nullptr) return FALSE;
    piconinfo->fIcon = icon->isIcon ? TRUE : FALSE;
    piconinfo->xHotspot = icon->xHotspot;
    piconinfo->yHotspot = icon->yHotspot;
    // New bitmaps, owned by the caller.
    piconinfo->hbmMask = AddHandle<HBITMAP>(icon->mask->Clone());
    // A monochrome icon reports no colour bitmap and its double-height mask, the same form that
    // CreateIconIndirect takes in.
    piconinfo->hbmColor = icon->color ? AddHandle<HBITMAP>(icon->color->Clone()) : nullptr;
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    auto dc = DcFrom(hdc);
    auto icon = ObjectFrom<Icon>(hIcon);
    if (!dc || !icon) return FALSE;
    // A width or height of zero or less selects the icon's own size; DrawIcon relies on this.
    int w = cxWidth > 0 ? cxWidth : icon->width;
    int h = cyWidth > 0 ? cyWidth : icon->height;
    if (hbrFlickerFreeDraw != nullptr) {
        if (auto brush = ObjectFrom<Brush>(hbrFlickerFreeDraw); brush && !brush->null)
            dc->FillSolid(RECT{xLeft, yTop, xLeft + w, yTop + h}, brush->color);
    }
    // Flags that name neither the mask nor the image would draw nothing, so they are treated as
    // both.
    if ((diFlags & DI_NORMAL) == 0) diFlags |= DI_NORMAL;
    // The mask is monochrome: draw it in black and white whatever the context's colours.
    COLORREF text = dc->textColor, bk = dc->bkColor;
    // Clear mask bits become black and set bits white. ANDing then blackens the opaque pixels and
    // keeps the see-through ones, so the XOR that follows puts the icon's colour on black: 0 XOR
    // colour is the colour.
    dc->textColor = RGB(0, 0, 0);
    dc->bkColor = RGB(255, 255, 255);
    auto source = DeviceContext::CreateMemory();
    source->bitmap = icon->mask;
    // With the image to follow, the mask is ANDed in; asked for alone, it is copied as a plain
    // black and white picture.
    if (diFlags & DI_MASK)
        dc->Blit(xLeft, yTop, w, h, source.get(), 0, 0, icon->width, icon->height,
                 (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    if (diFlags & DI_IMAGE) {
        int sy = 0;
        if (icon->color)
            source->bitmap = icon->color;
        else
            sy = icon->height;  // the XOR half of a monochrome icon
        // XOR depends on the mask pass having run first. Without that pass the image simply
        // overwrites the destination.
        dc->Blit(xLeft, yTop, w, h, source.get(), 0, sy, icon->width, icon->height,
                 (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    source->bitmap.reset();
    // The context belongs to the caller, so its colours are put back. The failure return above
    // comes before they are changed.
    dc->textColor = text;
    dc->bkColor = bk;
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}
