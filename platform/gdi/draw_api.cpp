// Pens, brushes, lines, rectangles, pixels, blits and the system colours.
#include "platform/gdi/gdi_api_support.h"
#include "platform/gdi/stock_objects.h"

using namespace platform;

namespace {

// A brush handle, or a system colour index + 1 passed where a brush is expected.
std::shared_ptr<Brush> BrushFrom(HBRUSH hbr) {
    // Values from 1 to kSysColorCount are colour indexes plus one, so 6 means index 5. The brush
    // made for them gets no handle and goes away with its last shared_ptr. Zero and larger values
    // are looked up as handles.
    auto value = reinterpret_cast<std::uintptr_t>(hbr);
    if (value > 0 && value <= static_cast<std::uintptr_t>(StockObjects::kSysColorCount))
        return std::make_shared<Brush>(false, SystemColor(static_cast<int>(value) - 1));
    return ObjectFrom<Brush>(hbr);
}

}  // namespace

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    Pen::Style style;
    switch (iStyle) {
        case PS_SOLID:
            style = Pen::Style::Solid;
            break;
        case PS_DASH:
            style = Pen::Style::Dash;
            break;
        case PS_DOT:
            style = Pen::Style::Dot;
            break;
        case PS_NULL:
            style = Pen::Style::Null;
            break;
        // Other styles are accepted and drawn as solid lines.
        default:
            style = Pen::Style::Solid;
            break;
    }
    // Only the low 24 bits of the colour are kept. The width is passed on as given; DrawLine later
    // plots widths of 1 or less as single pixels.
    return AddHandle<HPEN>(std::make_shared<Pen>(style, cWidth, color & 0x00FFFFFFu));
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
    if (plpen == nullptr) return nullptr;
    // The width is a POINT in this structure, and only its x counts.
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return AddHandle<HBRUSH>(std::make_shared<Brush>(false, color & 0x00FFFFFFu));
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    auto dc = DcFrom(hDC);
    auto brush = BrushFrom(hbr);
    if (!dc || !brush || lprc == nullptr) return 0;
    // A null brush draws nothing but still reports success. The fill reaches right - 1 and bottom
    // - 1, one pixel further than the interior that Rectangle fills without a pen.
    if (!brush->null) dc->FillSolid(*lprc, brush->color);
    return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    // Calls Blit directly to pass on its result: a raster operation that needs a source gives
    // FALSE.
    return dc->Blit(x, y, w, h, nullptr, 0, 0, 0, 0, rop) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    dc->DrawRectangle(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    // The old position must be stored before it is overwritten; a null lppt means the caller does
    // not want it.
    if (lppt != nullptr) *lppt = dc->currentPosition;
    dc->currentPosition = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = DcFrom(hdc);
    if (!dc) return FALSE;
    dc->DrawLine(dc->currentPosition, POINT{x, y});
    // The end point is not drawn but becomes the new position, so a following LineTo starts by
    // drawing it.
    dc->currentPosition = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
    auto dc = DcFrom(hdc);
    if (!dc || apt == nullptr || cpt < 2) return FALSE;
    // Segments join without plotting a shared point twice, and the last point stays undrawn. The
    // current position is neither used nor changed.
    for (int i = 1; i < cpt; ++i) dc->DrawLine(apt[i - 1], apt[i]);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = DcFrom(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF actual = 0;
    // Returns the colour as stored, which can differ from the one requested, or CLR_INVALID when
    // the point is clipped away.
    return dc->SetPixelColor(x, y, color, &actual) ? actual : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = DcFrom(hdc);
    return dc ? dc->GetPixelColor(x, y) : CLR_INVALID;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    // Equal sizes make Blit map pixels one to one. A negative cx applies to both sides, so the two
    // mirrorings cancel.
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop) {
    auto dst = DcFrom(hdcDest);
    if (!dst) return FALSE;
    // A null source handle is allowed, since some raster operations read no source; Blit decides
    // whether one is needed. A handle that is given but does not resolve fails at once.
    auto src = hdcSrc != nullptr ? DcFrom(hdcSrc) : nullptr;
    if (hdcSrc != nullptr && !src) return FALSE;
    return dst->Blit(xDest, yDest, wDest, hDest, src.get(), xSrc, ySrc, wSrc, hSrc, rop) ? TRUE
                                                                                         : FALSE;
}

BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                    int ySrc, int wSrc, int hSrc, UINT crTransparent) {
    auto dst = DcFrom(hdcDest);
    auto src = DcFrom(hdcSrc);
    // Sizes must be positive here, so unlike StretchBlt this call cannot mirror, and the source is
    // required.
    if (!dst || !src || wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return FALSE;
    // Source pixels matching crTransparent in the low 24 bits are skipped, leaving the destination
    // as it was.
    return dst->Blit(xDest, yDest, wDest, hDest, src.get(), xSrc, ySrc, wSrc, hSrc, SRCCOPY,
                     crTransparent & 0x00FFFFFFu)
               ? TRUE
               : FALSE;
}

DWORD GetSysColor(int nIndex) { return SystemColor(nIndex); }

HBRUSH GetSysColorBrush(int nIndex) {
    return static_cast<HBRUSH>(StockObjects::Instance().SysColorBrush(nIndex));
}
