#pragma once

#include <memory>
#include <string_view>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/glyph_cache.h"
#include "wingdi.h"

namespace platform {

// A font of one face at one pixel size, rendered through FreeType.
//
// As on the phone, a negative lfHeight is the character (em) height in pixels and a
// positive one the cell height (ascent + descent); 0 is the default 12 pixels. Weights
// of 600 and more are emboldened, italics slanted, since the CJK face has neither.
class Font : public GdiObject {
public:
    using Metrics = GlyphCache::Metrics;
    using Glyph = GlyphCache::Glyph;

    static std::shared_ptr<Font> Create(const LOGFONTW& logFont);

    const LOGFONTW& logFont() const { return logFont_; }
    const Metrics& metrics() const { return glyphs_->metrics(); }
    // Cached; the reference stays valid for the life of the font.
    const Glyph& GetGlyph(char32_t codePoint) const { return glyphs_->GetGlyph(codePoint); }
    int Advance(char32_t codePoint) const { return GetGlyph(codePoint).advance; }
    // Sum of the advances of UTF-16 text (control characters have none).
    int TextWidth(std::u16string_view text) const;
    bool underline() const { return logFont_.lfUnderline != 0; }
    bool strikeOut() const { return logFont_.lfStrikeOut != 0; }

private:
    Font() : GdiObject(Type::Font) {}

    LOGFONTW logFont_;
    std::shared_ptr<GlyphCache> glyphs_;
};

}  // namespace platform
