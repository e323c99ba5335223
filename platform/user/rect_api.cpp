// Rectangle arithmetic.
#include <algorithm>

#include "winuser.h"

// Stores the edges as given, without putting them in order; left may end up beyond right.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (lprc == nullptr) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
    if (lprc == nullptr) return FALSE;
    *lprc = RECT{};
    return TRUE;
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (lprcDst == nullptr || lprcSrc == nullptr) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// Moves every edge outwards, so the size grows by twice the amount: dx = 2 turns left 10, right 20
// into 8 and 22. Negative amounts shrink it, possibly until the edges cross.
BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (lprc == nullptr) return FALSE;
    lprc->left -= dx;
    lprc->top -= dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (lprc == nullptr) return FALSE;
    lprc->left += dx;
    lprc->top += dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

// Crossed edges count as empty too, as does a null pointer.
BOOL IsRectEmpty(const RECT* lprc) {
    return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
    const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                 std::min(lprcSrc1->right, lprcSrc2->right),
                 std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    // Rectangles that merely touch have no common area: right edge 10 against left edge 10 gives
    // left = right = 10, so the result is zeroed and FALSE returned.
    if (IsRectEmpty(&r)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
    // An empty source is left out, not merged: {0,0,0,0} with {5,5,9,9} gives {5,5,9,9}, not
    // {0,0,9,9}. Two empty ones give a zeroed result and FALSE.
    if (IsRectEmpty(lprcSrc1)) {
        *lprcDst = IsRectEmpty(lprcSrc2) ? RECT{} : *lprcSrc2;
        return !IsRectEmpty(lprcDst);
    }
    if (IsRectEmpty(lprcSrc2)) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = RECT{
        std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
        std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
    RECT r = *lprcSrc1;
    RECT cut;
    // Only a cut across a whole side makes the result a rectangle.
    if (IntersectRect(&cut, lprcSrc1, lprcSrc2)) {
        // The cut spans the full height, so it can shorten the width. {0,0,10,10} less {6,0,20,10}
        // has the cut {6,0,10,10} and leaves {0,0,6,10}. A strip from 4 to 6 touches neither side
        // and changes nothing. A cut of the whole moves left onto right, which is empty.
        if (cut.top == r.top && cut.bottom == r.bottom) {
            if (cut.left == r.left)
                r.left = cut.right;
            else if (cut.right == r.right)
                r.right = cut.left;
        } else if (cut.left == r.left && cut.right == r.right) {
            if (cut.top == r.top)
                r.top = cut.bottom;
            else if (cut.bottom == r.bottom)
                r.bottom = cut.top;
        }
    }
    *lprcDst = r;
    return !IsRectEmpty(&r);
}

// Compares edges, not areas: two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
    if (lprc1 == nullptr || lprc2 == nullptr) return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

// Left and top belong to the rectangle, right and bottom do not: {0,0,10,10} holds (0,0) but not
// (10,5).
BOOL PtInRect(const RECT* lprc, POINT pt) {
    return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}
