// Fonts, text metrics and text output.
#include <algorithm>
#include <string_view>

#include "platform/gdi/gdi_api_support.h"
#include "platform/gdi/text_layout.h"
#include "platform/kernel/utf_convert.h"

using namespace platform;

namespace {

// A negative count means the text runs to its terminating NUL. Null text gives an empty view
// whatever the count.
std::u16string_view TextOf(LPCWSTR text, int count) {
    if (text == nullptr) return {};
    if (count < 0) return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
    if (lplf == nullptr) return nullptr;
    return AddHandle<HFONT>(Font::Create(*lplf));
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    auto dc = DcFrom(hdc);
    if (!dc || !dc->font || lptm == nullptr) return FALSE;
    const Font& f = *dc->font;
    const Font::Metrics& m = f.metrics();
    TEXTMETRICW tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 in the request means "don't care", and is reported as FW_NORMAL.
    tm.tmWeight = f.logFont().lfWeight == 0 ? FW_NORMAL : f.logFont().lfWeight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = u'?';
    tm.tmBreakChar = u' ';
    tm.tmItalic = f.logFont().lfItalic;
    tm.tmUnderlined = f.logFont().lfUnderline;
    tm.tmStruckOut = f.logFont().lfStrikeOut;
    tm.tmPitchAndFamily = 0x06;  // variable pitch, TrueType
    tm.tmCharSet = GB2312_CHARSET;
    *lptm = tm;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    auto dc = DcFrom(hdc);
    // Null text is accepted only with a count of 0, which measures as an empty string.
    if (!dc || !dc->font || psizl == nullptr || c < 0 || (lpString == nullptr && c > 0))
        return FALSE;
    psizl->cx = dc->font->TextWidth(TextOf(lpString, c));
    psizl->cy = dc->font->metrics().height;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                           LPINT lpnDx, LPSIZE lpSize) {
    auto dc = DcFrom(hdc);
    if (!dc || !dc->font || cchString < 0 || (lpszString == nullptr && cchString > 0)) return FALSE;
    std::u16string_view text = TextOf(lpszString, cchString);
    int pen = 0;
    int fit = 0;
    bool fitting = true;
    // NextCodePoint moves `i` on, by two units for a surrogate pair, so the loop has no step of
    // its own.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        pen += dc->font->Advance(NextCodePoint(text, i));
        // `fit` counts UTF-16 units and stops for good at the first character that goes over. With
        // advances of 6 and a limit of 15 the pen reaches 6, 12 and 18, so two characters fit. A
        // negative limit means no limit. The loop still runs to the end, because the widths and
        // the size cover the whole string.
        if (fitting && (nMaxExtent < 0 || pen <= nMaxExtent))
            fit = static_cast<int>(i);
        else
            fitting = false;
        // Both halves of a surrogate pair get the same running width, so the array needs one entry
        // per UTF-16 unit.
        if (lpnDx != nullptr)
            for (std::size_t k = start; k < i; ++k) lpnDx[k] = pen;
    }
    if (lpnFit != nullptr) *lpnFit = fit;
    if (lpSize != nullptr) *lpSize = SIZE{pen, dc->font->metrics().height};
    return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    auto dc = DcFrom(hdc);
    if (!dc) return 0xFFFFFFFFu;
    UINT old = dc->textAlign;
    dc->textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    auto dc = DcFrom(hdc);
    return dc ? dc->textAlign : 0xFFFFFFFFu;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const INT* lpDx) {
    auto dc = DcFrom(hdc);
    if (!dc || !dc->font || (lpString == nullptr && c > 0)) return FALSE;
    std::u16string_view text = TextOf(lpString, static_cast<int>(c));
    // Painted before the text so that the text lands on top; this also happens when there is no
    // text at all.
    if ((options & ETO_OPAQUE) && lprect != nullptr) dc->FillSolid(*lprect, dc->bkColor);
    int width = 0;
    // The caller's spacing replaces the font's own widths, with one entry per UTF-16 unit.
    if (lpDx != nullptr)
        for (std::size_t i = 0; i < text.size(); ++i) width += lpDx[i];
    else
        width = dc->font->TextWidth(text);
    const Font::Metrics& m = dc->font->metrics();
    bool updateCp = (dc->textAlign & TA_UPDATECP) != 0;
    // In this mode the position passed in is ignored and the context's current position is used.
    if (updateCp) {
        x = dc->currentPosition.x;
        y = dc->currentPosition.y;
    }
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so the masked value is compared as a whole. For x =
    // 100 and a width of 50, the text starts at 50 when right-aligned and at 75 when centred.
    switch (dc->textAlign & TA_CENTER) {
        case TA_RIGHT:
            left = x - width;
            break;
        case TA_CENTER:
            left = x - width / 2;
            break;
        default:
            break;
    }
    int top = y;
    // TA_BASELINE includes the bit of TA_BOTTOM, hence the same masking. For y = 100, height 16
    // and ascent 13, the top is 84 for bottom and 87 for baseline.
    switch (dc->textAlign & TA_BASELINE) {
        case TA_BOTTOM:
            top = y - m.height;
            break;
        case TA_BASELINE:
            top = y - m.ascent;
            break;
        default:
            break;
    }
    const RECT* clip = (options & ETO_CLIPPED) ? lprect : nullptr;
    // The opaque rectangle replaces the cell background.
    int savedMode = dc->bkMode;
    if ((options & ETO_OPAQUE) && lprect != nullptr) dc->bkMode = TRANSPARENT;
    dc->DrawString(left, top, text, lpDx, clip);
    // The mode belongs to the context and must outlast this call unchanged.
    dc->bkMode = savedMode;
    // `x` holds the old current position here, so a 30-pixel string drawn from 10 leaves it at 40.
    if (updateCp && (dc->textAlign & TA_CENTER) == TA_LEFT) dc->currentPosition.x = x + width;
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    // Tested before the cast: a -1 would turn negative again in ExtTextOutW and make TextOf read
    // up to the NUL.
    if (c < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    auto dc = DcFrom(hdc);
    if (!dc || !dc->font || lprc == nullptr || (lpchText == nullptr && cchText != 0)) return 0;
    std::u16string_view text = TextOf(lpchText, cchText);
    // A copy, because DT_CALCRECT writes to the caller's rectangle.
    const RECT rect = *lprc;
    const int width = rect.right - rect.left;
    std::vector<TextLine> lines = TextLayout::Layout(text, format, width, *dc->font);
    const int lineHeight = dc->font->metrics().height;
    // Layout returns one empty line for empty text; without this, empty text would measure one
    // line high.
    if (text.empty()) lines.clear();

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines) widest = std::max(widest, line.width);
        int height = static_cast<int>(lines.size()) * lineHeight;
        lprc->right = rect.left + widest;
        lprc->bottom = rect.top + height;
        return height;
    }

    int y = rect.top;
    // A 16-pixel line in a rectangle 100 high starts 42 below the top with DT_VCENTER and 84 below
    // with DT_BOTTOM.
    if (format & DT_SINGLELINE) {
        // Vertical placement only applies to a single line, as on the phone.
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &rect;
    for (const TextLine& line : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        dc->DrawString(x, y, line.text, nullptr, clip, line.underline);
        y += lineHeight;
    }
    // Counted from the top of the rectangle, so it includes the offset of vertical placement: 42 +
    // 16 = 58 for a centred line in the case above.
    return y - rect.top;
}
