/*
 * Ties a logical font to the glyph cache shared by fonts that draw alike, and measures text
 * through it.
 */
#include "platform/gdi/font.h"

#include "platform/kernel/utf_convert.h"

namespace platform {

std::shared_ptr<Font> Font::Create(const LOGFONTW& logFont) {
    std::shared_ptr<Font> font(new Font());
    font->logFont_ = logFont;
    font->glyphs_ = GlyphCache::For(logFont);
    return font;
}

int Font::TextWidth(std::u16string_view text) const {
    int width = 0;
    // NextCodePoint itself moves i forward.
    for (std::size_t i = 0; i < text.size();) width += Advance(NextCodePoint(text, i));
    return width;
}

}  // namespace platform
