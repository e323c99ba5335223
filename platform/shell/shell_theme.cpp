/*
 * Drawing helpers shared by the shell's painters. Each one works on the caller's device context
 * and leaves its selected font, text colour and background mode as they were. Brushes are made and
 * deleted within a call, while a font from CreateFont stays with the caller, who passes it to Text
 * and TextWidth.
 */
#include "platform/shell/shell_theme.h"

#include <algorithm>

namespace platform {

HFONT ShellTheme::CreateFont(int pixelHeight, bool bold) {
    LOGFONTW font;
    // A negative height asks for the character height, without the internal leading a positive one
    // would include.
    font.lfHeight = -pixelHeight;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    const char16_t face[] = u"System";
    // std::end of the array lies past its terminator, so the name is copied with its closing zero.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

void ShellTheme::FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void ShellTheme::FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom,
                              const RECT* only) {
    const int height = rect.bottom - rect.top;
    if (height <= 0) return;
    auto mix = [&](BYTE a, BYTE b, int row) {
        // At least 1, so that a single row does not divide by zero; it gets the top colour.
        const int span = std::max(height - 1, 1);
        // Adding half the span rounds to the nearest value: from 74 to 8 over 28 rows, row 1 gives
        // (74 * 26 + 8 + 13) / 27 = 72.
        return static_cast<BYTE>((a * (span - row) + b * row + span / 2) / span);
    };
    auto colorOf = [&](int row) {
        return RGB(mix(GetRValue(top), GetRValue(bottom), row),
                   mix(GetGValue(top), GetGValue(bottom), row),
                   mix(GetBValue(top), GetBValue(bottom), row));
    };
    // Neighbouring rows often share a colour: each run of them is filled at once.
    const int first = only != nullptr ? std::max(0, only->top - rect.top) : 0;
    // `only` limits the rows but not the colours, which still follow the whole of `rect`, so a
    // partial repaint matches its surroundings. Without overlap the loop does not run.
    const int last = only != nullptr ? std::min(height, only->bottom - rect.top) : height;
    for (int row = first; row < last;) {
        const COLORREF color = colorOf(row);
        int end = row + 1;
        while (end < last && colorOf(end) == color) ++end;
        FillSolid(dc, {rect.left, rect.top + row, rect.right, rect.top + end}, color);
        row = end;
    }
}

void ShellTheme::Text(HDC dc, std::u16string_view text, RECT rect, UINT format, COLORREF color,
                      HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    // The font must be out of the context before the caller can delete it.
    SelectObject(dc, old);
}

int ShellTheme::TextWidth(HDC dc, std::u16string_view text, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

}  // namespace platform
