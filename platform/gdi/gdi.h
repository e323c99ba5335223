// What the rest of the platform (the window manager, the shell, the host's front ends,
// the event log) uses of the drawing module beyond the phone's API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "wingdi.h"

namespace platform {

// A device context that draws onto `surface`: device point (0, 0) is `origin` on the
// surface, and nothing outside `clip` (surface coordinates) is touched. The surface must
// outlive the context. Delete it with DeleteDC (or ReleaseDC, after MarkReleasable).
HDC CreateSurfaceDC(Surface& surface, POINT origin, RECT clip);
HDC CreateSurfaceDC(Surface& surface, POINT origin, const Region& clip);
// Lets ReleaseDC(window, hdc) delete a context handed out by GetDC for `window`.
void MarkReleasable(HDC hdc, HWND window);
// `holder` is kept as long as the context is open: its owner counts the contexts open
// on its pixels.
void HoldWhileOpen(HDC hdc, std::shared_ptr<const void> holder);

// The phone's screen, for GetDC(NULL); null (the default) gives a context that draws
// nowhere but is still 32-bit compatible. The surface must outlive its use.
void SetScreenSurface(Surface* surface);
Surface* GetScreenSurface();

// GetDC(hwnd) for a window asks the window manager through this hook; it returns a
// context made with CreateSurfaceDC (the hook need not call MarkReleasable).
using WindowDCProvider = std::function<HDC(HWND)>;
void SetWindowDCProvider(WindowDCProvider provider);

// Screenshots and golden images: 8-bit RGB PNG files.
bool WritePng(const Surface& surface, const std::filesystem::path& path);
std::optional<Surface> ReadPng(const std::filesystem::path& path);

// An icon's pixels, row by row: colour and whether it hides what is below.
struct IconPixel {
    COLORREF color = 0;
    bool opaque = false;
};
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<IconPixel> pixels;
    const IconPixel& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
std::optional<IconImage> IconPixels(HICON icon);

// Live drawing handles (bitmaps, pens, brushes, fonts, regions, contexts, icons), stock
// objects not counted: tests check it comes back to where it was.
std::size_t GdiObjectCount();

// Bitmaps from BMP data. `file` is a whole .bmp file (file header first); `packed` is a
// bitmap resource (info header, colour table, pixels). Both give a device-independent
// bitmap, or null for anything malformed, truncated or larger than 4096 × 4096.
HBITMAP LoadBmpFile(std::span<const std::byte> file);
HBITMAP LoadBmpFile(const std::filesystem::path& hostPath);
// What LoadBitmapW makes of a resource: a device-dependent bitmap (monochrome stays
// monochrome and is drawn in the text and background colours, others become 32-bit).
HBITMAP LoadBitmapFromPackedDib(std::span<const std::byte> packed);

}  // namespace platform
