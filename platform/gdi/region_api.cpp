// Regions and the clip region of a context.
#include "platform/gdi/gdi_api_support.h"

using namespace platform;

namespace {

std::shared_ptr<RegionObject> RegionFrom(HRGN h) { return ObjectFrom<RegionObject>(h); }

// The cast works because the Complexity values 1, 2 and 3 equal NULLREGION, SIMPLEREGION and
// COMPLEXREGION.
int ComplexityOf(const Region& r) { return static_cast<int>(r.complexity()); }

}  // namespace

// The Region constructor sorts the corners, so (10, 10, 0, 0) covers the same pixels as (0, 0, 10,
// 10).
HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
    return AddHandle<HRGN>(std::make_shared<RegionObject>(Region(RECT{x1, y1, x2, y2})));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
    if (lprect == nullptr) return nullptr;
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    auto r = RegionFrom(hrgn);
    if (!r) return FALSE;
    // Replaces the contents inside the existing object, so the handle stays the same.
    r->region = Region(RECT{left, top, right, bottom});
    return TRUE;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    auto dst = RegionFrom(hrgnDst);
    auto a = RegionFrom(hrgnSrc1);
    // The destination must already be a region; its old contents matter only if it is also a
    // source.
    if (!dst || !a) return ERROR;
    Region::Op op;
    switch (iMode) {
        case RGN_AND:
            op = Region::Op::And;
            break;
        case RGN_OR:
            op = Region::Op::Or;
            break;
        case RGN_XOR:
            op = Region::Op::Xor;
            break;
        case RGN_DIFF:
            op = Region::Op::Diff;
            break;
        case RGN_COPY:
            op = Region::Op::Copy;
            break;
        default:
            return ERROR;
    }
    // Looked up after the mode is known, because RGN_COPY does not use the second source and may
    // get a null handle for it.
    auto b = RegionFrom(hrgnSrc2);
    if (op != Region::Op::Copy && !b) return ERROR;
    // Combine builds a separate result before the assignment, so the destination may be one of the
    // sources.
    dst->region = Region::Combine(a->region, b ? b->region : Region(), op);
    return ComplexityOf(dst->region);
}

int OffsetRgn(HRGN hrgn, int x, int y) {
    auto r = RegionFrom(hrgn);
    if (!r) return ERROR;
    r->region.Offset(x, y);
    return ComplexityOf(r->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
    auto r = RegionFrom(hrgn);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
    auto r = RegionFrom(hrgn);
    return r && lprect != nullptr && r->region.Intersects(*lprect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
    auto a = RegionFrom(hrgn1);
    auto b = RegionFrom(hrgn2);
    // ERROR is 0, so a bad handle reads the same as "not equal".
    if (!a || !b) return ERROR;
    return a->region.Equals(b->region) ? TRUE : FALSE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto r = RegionFrom(hrgn);
    if (!r || lprc == nullptr) return ERROR;
    *lprc = r->region.Box();
    return ComplexityOf(r->region);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    auto dc = DcFrom(hdc);
    auto r = RegionFrom(hrgn);
    auto brush = ObjectFrom<Brush>(hbr);
    if (!dc || !r || !brush) return FALSE;
    // A null brush paints nothing but still counts as success.
    if (!brush->null) dc->FillRegion(r->region, brush->color);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    auto dc = DcFrom(hdc);
    if (!dc) return ERROR;
    // A null handle removes the clip. That differs from selecting an empty region, which stays set
    // and lets nothing through.
    if (hrgn == nullptr) {
        dc->userClip.reset();
        return SIMPLEREGION;
    }
    auto r = RegionFrom(hrgn);
    if (!r) return ERROR;
    dc->userClip = r->region;  // a copy: the region may change or go afterwards
    return ComplexityOf(*dc->userClip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = DcFrom(hdc);
    if (!dc) return ERROR;
    // userClip is in device coordinates, so the logical corners are converted first; Region puts
    // them in order if the mapping swaps them.
    POINT a = dc->ToDevice(left, top);
    POINT b = dc->ToDevice(right, bottom);
    Region rect(RECT{a.x, a.y, b.x, b.y});
    // Without a clip the whole device is the starting area. A clip of {0,0,100,100} with
    // {50,50,200,200} becomes {50,50,100,100}.
    Region current = dc->userClip ? *dc->userClip : Region(dc->DeviceBounds());
    dc->userClip = Region::Combine(current, rect, Region::Op::And);
    return ComplexityOf(*dc->userClip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = DcFrom(hdc);
    if (!dc) return ERROR;
    POINT a = dc->ToDevice(left, top);
    POINT b = dc->ToDevice(right, bottom);
    Region rect(RECT{a.x, a.y, b.x, b.y});
    // The device bounds give the rectangle something to be cut from when no clip is set. Taking
    // {20,20,40,40} out of {0,0,100,100} leaves 9600 of 10000 pixels, so the result is
    // COMPLEXREGION.
    Region current = dc->userClip ? *dc->userClip : Region(dc->DeviceBounds());
    dc->userClip = Region::Combine(current, rect, Region::Op::Diff);
    return ComplexityOf(*dc->userClip);
}

int GetClipBox(HDC hdc, LPRECT lprect) {
    auto dc = DcFrom(hdc);
    if (!dc || lprect == nullptr) return ERROR;
    Region clip = dc->EffectiveClip();
    RECT box = clip.Box();
    // Back to logical coordinates.
    POINT shift = dc->ToCanvas(0, 0);
    // An empty clip keeps its all-zero box; shifting it would report a position that means
    // nothing.
    if (!clip.empty())
        box =
            RECT{box.left - shift.x, box.top - shift.y, box.right - shift.x, box.bottom - shift.y};
    *lprect = box;
    return ComplexityOf(clip);
}
