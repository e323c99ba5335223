#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font_library.h"
#include "wingdi.h"

namespace platform {

// The rendered glyphs of one face at one pixel size and style, shared by every font that
// draws alike. Programs create and delete fonts around each paint; sharing the renderings
// means a glyph is rasterised once per process, not once per paint.
class GlyphCache {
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

    // The cache for a font's face, size and style. The most recently asked-for ones are
    // kept alive between fonts; the rest live as long as a font holds them.
    static std::shared_ptr<GlyphCache> For(const LOGFONTW& logFont);

    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    const Metrics& metrics() const { return metrics_; }
    // The reference stays valid for the life of the cache.
    const Glyph& GetGlyph(char32_t codePoint);

    // What makes two fonts draw alike.
    struct Key {
        FontFace* face = nullptr;
        int em = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const Key&) const = default;
    };

private:
    GlyphCache() = default;
    void Render(char32_t codePoint, Glyph& glyph);

    Metrics metrics_;
    std::shared_ptr<FontFace> face_;
    void* size_ = nullptr;  // FT_Size of this cache on the shared face
    bool bold_ = false;
    bool italic_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;  // guarded by the face's lock
    Glyph empty_;
};

}  // namespace platform
