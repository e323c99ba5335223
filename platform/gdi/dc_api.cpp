// Device contexts, object selection and deletion, and the module's platform interface.
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api_support.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/stock_objects.h"

using namespace platform;

namespace {

// Guards both hooks below. It is not recursive, so nothing that may come back to these functions
// can be called while it is held.
std::mutex g_hooksLock;
// Borrowed, not owned: whoever sets the surface keeps it alive until it is replaced.
Surface* g_screen = nullptr;
WindowDCProvider g_windowProvider;

HDC Register(std::shared_ptr<DeviceContext> dc) { return AddHandle<HDC>(std::move(dc)); }

// The shared ending of GetObjectW: a null buffer asks for the size needed, a buffer that is too
// small gets nothing and gives 0, and otherwise the number of bytes written is returned.
template <class Struct>
int CopyOut(const Struct& s, int c, LPVOID pv) {
    if (pv == nullptr) return static_cast<int>(sizeof(Struct));
    if (c < static_cast<int>(sizeof(Struct))) return 0;
    *static_cast<Struct*>(pv) = s;
    return static_cast<int>(sizeof(Struct));
}

}  // namespace

namespace platform {

// The clip is in surface coordinates, not relative to the origin; CreateOnSurface trims it to the
// surface.
HDC CreateSurfaceDC(Surface& surface, POINT origin, RECT clip) {
    return Register(DeviceContext::CreateOnSurface(&surface, origin, Region(clip)));
}

HDC CreateSurfaceDC(Surface& surface, POINT origin, const Region& clip) {
    return Register(DeviceContext::CreateOnSurface(&surface, origin, clip));
}

// Sets the flag that ReleaseDC insists on. A handle that names no context is ignored.
void MarkReleasable(HDC hdc, HWND window) {
    if (auto dc = DcFrom(hdc)) {
        dc->fromGetDC = true;
        dc->window = window;
    }
}

// The context shares ownership of the holder, so what the holder keeps alive lasts at least until
// the context is destroyed or given another holder.
void HoldWhileOpen(HDC hdc, std::shared_ptr<const void> holder) {
    if (auto dc = DcFrom(hdc)) dc->holder = std::move(holder);
}

void SetScreenSurface(Surface* surface) {
    std::lock_guard guard(g_hooksLock);
    g_screen = surface;
}

Surface* GetScreenSurface() {
    std::lock_guard guard(g_hooksLock);
    return g_screen;
}

void SetWindowDCProvider(WindowDCProvider provider) {
    std::lock_guard guard(g_hooksLock);
    g_windowProvider = std::move(provider);
}

std::size_t GdiObjectCount() {
    StockObjects::Instance();  // stock objects are never counted
    return GdiHandleTable::Instance().Count();
}

}  // namespace platform

// A null window means the whole screen. With no screen set, the caller still gets a context, but
// its canvas is invalid and drawing on it does nothing.
HDC GetDC(HWND hWnd) {
    HDC hdc = nullptr;
    if (hWnd == nullptr) {
        Surface* screen = GetScreenSurface();
        RECT all = screen ? RECT{0, 0, screen->width(), screen->height()} : RECT{};
        hdc = Register(DeviceContext::CreateOnSurface(screen, POINT{}, Region(all)));
    } else {
        WindowDCProvider provider;
        {
            // The provider is copied under the lock and called after it is released. Called with
            // the lock held, a provider that asked for the screen surface would deadlock.
            std::lock_guard guard(g_hooksLock);
            provider = g_windowProvider;
        }
        if (provider) hdc = provider(hWnd);
    }
    MarkReleasable(hdc, hWnd);
    return hdc;
}

// The window argument plays no part. A context without the GetDC mark, such as one from
// CreateCompatibleDC, is refused with 0 and stays open.
int ReleaseDC(HWND, HDC hDC) {
    auto dc = DcFrom(hDC);
    if (!dc || !dc->fromGetDC) return 0;
    return DeleteDC(hDC) ? 1 : 0;
}

// The given context is checked for validity and otherwise unused: the new one starts with the
// stock default bitmap, and its format follows whatever bitmap is selected later.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && !DcFrom(hdc)) return nullptr;
    return Register(DeviceContext::CreateMemory());
}

BOOL DeleteDC(HDC hdc) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    // The mark is taken off before the handle goes, so the bitmap can be deleted or selected
    // elsewhere at once, even if someone still holds a reference to the context. The stock bitmap
    // carries no mark and passes through untouched.
    if (dc->bitmap && dc->bitmap->selectedInto == dc.get()) dc->bitmap->selectedInto = nullptr;
    dc->bitmap.reset();
    GdiHandleTable::Instance().Remove(hdc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = DcFrom(hdc);
    if (!dc) return 0;
    Surface* screen = GetScreenSurface();
    switch (index) {
        case HORZRES:
            // Without a screen the size falls back to 240 by 320.
            return screen ? screen->width() : 240;
        case VERTRES:
            return screen ? screen->height() : 320;
        case BITSPIXEL:
            return 32;  // the display's depth, whatever is selected
        case PLANES:
            return 1;
        case NUMCOLORS:
            // The Windows answer for displays deeper than 8 bits per pixel.
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case RASTERCAPS:
            return 0x0001 | 0x0008 | 0x0800;  // blits, bitmaps, stretching
        default:
            return 0;
    }
}

// Swaps in the object together with its handle and returns the previous handle, so callers can
// restore it. The context shares ownership of the object: a pen, brush or font whose handle is
// deleted while selected goes on working here.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    auto dc = DcFrom(hdc);
    auto object = GdiHandleTable::Instance().Get(h);
    if (!dc || !object) return nullptr;
    void* previous = nullptr;
    switch (object->type()) {
        case GdiObject::Type::Pen:
            previous = dc->penHandle;
            dc->pen = std::static_pointer_cast<Pen>(object);
            dc->penHandle = h;
            return previous;
        case GdiObject::Type::Brush:
            previous = dc->brushHandle;
            dc->brush = std::static_pointer_cast<Brush>(object);
            dc->brushHandle = h;
            return previous;
        case GdiObject::Type::Font:
            previous = dc->fontHandle;
            dc->font = std::static_pointer_cast<Font>(object);
            dc->fontHandle = h;
            return previous;
        case GdiObject::Type::Bitmap: {
            // A surface context draws on its surface and has no bitmap to exchange.
            if (dc->kind() != DeviceContext::Kind::Memory) return nullptr;
            auto bitmap = std::static_pointer_cast<Bitmap>(object);
            // The stock bitmap starts out in each new memory context, so it is exempt from the
            // one-context rule and is not marked.
            bool stock = GdiHandleTable::Instance().IsPermanent(h);
            if (!stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc.get())
                return nullptr;  // a bitmap is in one context at a time
            previous = dc->bitmapHandle;
            // The old bitmap is unmarked before the new one is marked. When the same bitmap is
            // selected again, the reverse order would leave it selected but unmarked, and
            // DeleteObject would then remove it.
            if (dc->bitmap && dc->bitmap->selectedInto == dc.get())
                dc->bitmap->selectedInto = nullptr;
            dc->bitmap = bitmap;
            dc->bitmapHandle = h;
            if (!stock) bitmap->selectedInto = dc.get();
            return previous;
        }
        case GdiObject::Type::Region: {
            // A region sets the clip instead of being exchanged. The result is its complexity code
            // dressed as a handle, so it must not be selected back or deleted.
            dc->userClip = std::static_pointer_cast<RegionObject>(object)->region;
            return reinterpret_cast<HGDIOBJ>(
                static_cast<std::uintptr_t>(dc->userClip->complexity()));
        }
        default:
            return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = DcFrom(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->penHandle;
        case OBJ_BRUSH:
            return dc->brushHandle;
        case OBJ_FONT:
            return dc->fontHandle;
        // Null for surface contexts, which are created without a bitmap.
        case OBJ_BITMAP:
            return dc->bitmapHandle;
        default:
            return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ ho) {
    auto& table = GdiHandleTable::Instance();
    auto object = table.Get(ho);
    if (!object) return FALSE;
    // Deleting a stock object reports success and changes nothing, so callers need not tell stock
    // objects from their own.
    if (table.IsPermanent(ho)) return TRUE;
    switch (object->type()) {
        case GdiObject::Type::DeviceContext:
        // Contexts end through DeleteDC, which also unmarks their bitmap.
        case GdiObject::Type::Icon:
            return FALSE;
        case GdiObject::Type::Bitmap:
            // As on the phone, a bitmap still selected into a context is not deleted.
            if (std::static_pointer_cast<Bitmap>(object)->selectedInto != nullptr) return FALSE;
            break;
        default:
            break;
    }
    return table.Remove(ho) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int i) { return StockObjects::Instance().Handle(i); }

int GetObjectW(HGDIOBJ h, int c, LPVOID pv) {
    auto object = GdiHandleTable::Instance().Get(h);
    if (!object || c < 0) return 0;
    switch (object->type()) {
        case GdiObject::Type::Bitmap: {
            auto b = std::static_pointer_cast<Bitmap>(object);
            BITMAP bm;
            bm.bmType = 0;
            bm.bmWidth = b->width();
            bm.bmHeight = b->height();
            bm.bmWidthBytes = static_cast<LONG>(b->strideBytes());
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel());
            // Only a DIB shows the address of its pixels; other bitmaps report null.
            bm.bmBits = b->isDib() ? b->bits() : nullptr;
            // The longer DIBSECTION is given when the buffer has room for it. A size query with a
            // null buffer falls through to the plain BITMAP, so callers that want a DIBSECTION
            // must pass its size themselves.
            if (b->isDib() && pv != nullptr && c >= static_cast<int>(sizeof(DIBSECTION))) {
                DIBSECTION ds;
                ds.dsBm = bm;
                ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
                ds.dsBmih.biWidth = b->width();
                // A negative height is the Windows sign for rows stored from the top down.
                ds.dsBmih.biHeight = b->topDown() ? -b->height() : b->height();
                ds.dsBmih.biPlanes = 1;
                ds.dsBmih.biBitCount = static_cast<WORD>(b->bitsPerPixel());
                ds.dsBmih.biCompression = b->compression();
                ds.dsBmih.biSizeImage = static_cast<DWORD>(b->sizeBytes());
                ds.dsBmih.biClrUsed = static_cast<DWORD>(b->palette().size());
                for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->masks()[i];
                return CopyOut(ds, c, pv);
            }
            return CopyOut(bm, c, pv);
        }
        case GdiObject::Type::Pen: {
            auto p = std::static_pointer_cast<Pen>(object);
            LOGPEN lp;
            lp.lopnStyle = p->style == Pen::Style::Solid  ? PS_SOLID
                           : p->style == Pen::Style::Dash ? PS_DASH
                           : p->style == Pen::Style::Dot  ? PS_DOT
                                                          : PS_NULL;
            // LOGPEN holds the width in x; y has no meaning.
            lp.lopnWidth.x = p->width;
            lp.lopnColor = p->color;
            return CopyOut(lp, c, pv);
        }
        case GdiObject::Type::Brush: {
            auto b = std::static_pointer_cast<Brush>(object);
            LOGBRUSH lb;
            lb.lbStyle = b->null ? BS_NULL : BS_SOLID;
            lb.lbColor = b->color;
            return CopyOut(lb, c, pv);
        }
        case GdiObject::Type::Font:
            return CopyOut(std::static_pointer_cast<Font>(object)->logFont(), c, pv);
        default:
            return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h) {
    auto object = GdiHandleTable::Instance().Get(h);
    if (!object) return 0;
    switch (object->type()) {
        case GdiObject::Type::Pen:
            return OBJ_PEN;
        case GdiObject::Type::Brush:
            return OBJ_BRUSH;
        case GdiObject::Type::Font:
            return OBJ_FONT;
        case GdiObject::Type::Bitmap:
            return OBJ_BITMAP;
        case GdiObject::Type::Region:
            return OBJ_REGION;
        case GdiObject::Type::DeviceContext:
            // Memory and surface contexts share one object type and are told apart by their kind.
            return std::static_pointer_cast<DeviceContext>(object)->kind() ==
                           DeviceContext::Kind::Memory
                       ? OBJ_MEMDC
                       : OBJ_DC;
        default:
            return 0;
    }
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    // The old origin is handed out before it is overwritten. The pointer is optional here, whereas
    // GetViewportOrgEx fails without one.
    if (lppt != nullptr) *lppt = dc->viewportOrg;
    dc->viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
    auto dc = DcFrom(hdc);
    if (!dc || lppt == nullptr) return FALSE;
    *lppt = dc->viewportOrg;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    // Receives the origin as it was before the move.
    if (lppt != nullptr) *lppt = dc->viewportOrg;
    dc->viewportOrg.x += x;
    dc->viewportOrg.y += y;
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    auto dc = DcFrom(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColor;
    // With the top byte cleared, a stored colour can never equal CLR_INVALID, so the old colour
    // returned by the next call is not mistaken for a failure.
    dc->textColor = color & 0x00FFFFFFu;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    auto dc = DcFrom(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

// The background colour serves more than text: it also fills the gaps of dashed lines in opaque
// mode and takes part in blits to and from monochrome bitmaps.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    auto dc = DcFrom(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFFu;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    auto dc = DcFrom(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    auto dc = DcFrom(hdc);
    // Other modes are refused and the current one stays. Zero is neither of the two modes, so it
    // can stand for failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    auto dc = DcFrom(hdc);
    return dc ? dc->bkMode : 0;
}
