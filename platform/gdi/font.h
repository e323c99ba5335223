#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font_library.h"
#include "platform/gdi/gdi_object.h"
#include "wingdi.h"

namespace platform {

// A font of one face at one pixel size, rendered through FreeType.
//
// As on the phone, a negative lfHeight is the character (em) height in pixels and a
// positive one the cell height (ascent + descent); 0 is the default 12 pixels. Weights
// of 600 and more are emboldened, italics slanted, since the CJK face has neither.
class Font : public GdiObject {
public:
    struct Metrics {
        int em = 12;  // character height in pixels
        int ascent = 0;
        int descent = 0;
        int height = 0;  // ascent + descent: the line height
        int internalLeading = 0;
        int aveCharWidth = 0;
        int maxCharWidth = 0;
    };
    // One rendered glyph: 8-bit coverage, `left`/`top` from the pen position on the
    // baseline (top upwards), `advance` in whole pixels.
    struct Glyph {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<std::uint8_t> coverage;
    };

    static std::shared_ptr<Font> Create(const LOGFONTW& logFont);
    ~Font() override;

    const LOGFONTW& logFont() const { return logFont_; }
    const Metrics& metrics() const { return metrics_; }
    // Cached; the reference stays valid for the life of the font.
    const Glyph& GetGlyph(char32_t codePoint) const;
    int Advance(char32_t codePoint) const { return GetGlyph(codePoint).advance; }
    // Sum of the advances of UTF-16 text (control characters have none).
    int TextWidth(std::u16string_view text) const;
    bool underline() const { return logFont_.lfUnderline != 0; }
    bool strikeOut() const { return logFont_.lfStrikeOut != 0; }

private:
    Font() : GdiObject(Type::Font) {}
    void Render(char32_t codePoint, Glyph& glyph) const;

    LOGFONTW logFont_;
    Metrics metrics_;
    std::shared_ptr<FontFace> face_;
    void* size_ = nullptr;  // FT_Size of this font on the shared face
    bool bold_ = false;
    bool italic_ = false;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;  // guarded by the face's lock
    mutable Glyph empty_;
};

}  // namespace platform
