#include "platform/gdi/glyph_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/gdi/freetype_on_demand.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

// Light hinting: glyphs snap to the pixel grid vertically only, which keeps the
// strokes of 12-pixel Chinese characters crisp without distorting their shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;
constexpr FT_Render_Mode kRenderMode = FT_RENDER_MODE_LIGHT;

// How many caches stay alive with no font using them: more than the sizes a phone's
// screens use at once, few enough that fonts of every size in turn cannot hoard memory.
constexpr std::size_t kKeptCaches = 16;

// FreeType, already loaded wherever a face exists: every face was opened through it.
const FreeType& Ft() { return *FreeType::Load(); }

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Coverage is blended linearly in the screen's colour space, which leaves thin strokes of
// small text pale; a gentle curve darkens the partly covered pixels so that 12-pixel
// Chinese characters read as solidly as on the phone.
const std::array<std::uint8_t, 256>& CoverageCurve() {
    static const std::array<std::uint8_t, 256> curve = [] {
        std::array<std::uint8_t, 256> c{};
        for (int i = 0; i < 256; ++i)
            c[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 255.0, 0.7)));
        return c;
    }();
    return curve;
}

int ClampEm(int em) { return std::clamp(em, 1, 1000); }

// The face's ascent and descent as the phone measures a cell: the OS/2 table's Windows
// metrics when it has them.
std::pair<double, double> CellMetrics(FT_Face face) {
    double ascent = face->ascender;
    double descent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(Ft().getSfntTable(face, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    return {ascent, descent};
}

double UnitsPerEm(FT_Face face) { return face->units_per_EM > 0 ? face->units_per_EM : 1000; }

// A negative lfHeight is the em height in pixels, a positive one the cell height, 0 the
// default 12 pixels.
int EmFor(const LOGFONTW& logFont, FontFace* face) {
    if (logFont.lfHeight < 0) return ClampEm(-logFont.lfHeight);
    if (logFont.lfHeight == 0) return 12;
    if (face == nullptr) return ClampEm(logFont.lfHeight);
    std::lock_guard guard(face->lock());
    auto ftFace = static_cast<FT_Face>(face->face());
    const auto [ascent, descent] = CellMetrics(ftFace);
    return ClampEm(Round(logFont.lfHeight * UnitsPerEm(ftFace) / (ascent + descent)));
}

struct Registry {
    std::mutex lock;
    std::vector<std::pair<GlyphCache::Key, std::weak_ptr<GlyphCache>>> caches;
    std::deque<std::shared_ptr<GlyphCache>> kept;  // most recent first
};

Registry& TheRegistry() {
    // Never destroyed: fonts may be released by static destructors at exit.
    static Registry* registry = new Registry();
    return *registry;
}

}  // namespace

std::shared_ptr<GlyphCache> GlyphCache::For(const LOGFONTW& logFont) {
    std::size_t nameLength = 0;
    while (nameLength < LF_FACESIZE && logFont.lfFaceName[nameLength] != 0) ++nameLength;
    std::shared_ptr<FontFace> face = FontLibrary::Instance().FaceFor(
        ToUtf8(std::u16string_view(logFont.lfFaceName, nameLength)));
    const Key key{face.get(), EmFor(logFont, face.get()), logFont.lfWeight >= FW_SEMIBOLD,
                  logFont.lfItalic != 0};

    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::erase_if(registry.caches, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<GlyphCache> cache;
    for (const auto& [k, weak] : registry.caches) {
        if (k == key) cache = weak.lock();
    }
    if (!cache) {
        cache.reset(new GlyphCache());
        cache->face_ = face;
        cache->bold_ = key.bold;
        cache->italic_ = key.italic;
        Metrics& m = cache->metrics_;
        m.em = key.em;
        if (!face) {
            // No font installed: text takes room but draws nothing.
            m.ascent = m.em - m.em / 5;
            m.descent = m.em - m.ascent;
            m.height = m.em;
            m.aveCharWidth = std::max(1, m.em / 2);
            m.maxCharWidth = m.em;
        } else {
            {
                std::lock_guard faceGuard(face->lock());
                auto ftFace = static_cast<FT_Face>(face->face());
                FT_Size size = nullptr;
                if (Ft().newSize(ftFace, &size) == 0) {
                    cache->size_ = size;
                    Ft().activateSize(size);
                    Ft().setPixelSizes(ftFace, 0, static_cast<FT_UInt>(m.em));
                }
                const auto [ascent, descent] = CellMetrics(ftFace);
                m.ascent = Round(ascent * m.em / UnitsPerEm(ftFace));
                m.descent = Round(descent * m.em / UnitsPerEm(ftFace));
                m.height = m.ascent + m.descent;
                m.internalLeading = std::max(0, m.height - m.em);
            }
            m.aveCharWidth = cache->GetGlyph(U'x').advance;
            m.maxCharWidth = std::max({cache->GetGlyph(U'W').advance,
                                       cache->GetGlyph(U'\u4E2D').advance, m.aveCharWidth});
        }
        registry.caches.emplace_back(key, cache);
    }
    std::erase(registry.kept, cache);
    registry.kept.push_front(cache);
    if (registry.kept.size() > kKeptCaches) registry.kept.pop_back();
    return cache;
}

GlyphCache::~GlyphCache() {
    if (size_ != nullptr && face_) {
        std::lock_guard guard(face_->lock());
        Ft().doneSize(static_cast<FT_Size>(size_));
    }
}

void GlyphCache::Render(char32_t codePoint, Glyph& glyph) {
    auto face = static_cast<FT_Face>(face_->face());
    Ft().activateSize(static_cast<FT_Size>(size_));
    if (Ft().loadChar(face, codePoint, kLoadFlags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (bold_) Ft().glyphSlotEmbolden(slot);
    if (italic_) Ft().glyphSlotOblique(slot);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (Ft().renderGlyph(slot, kRenderMode) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bm.width);
    glyph.rows = static_cast<int>(bm.rows);
    glyph.coverage.resize(static_cast<std::size_t>(bm.width) * bm.rows);
    for (unsigned y = 0; y < bm.rows; ++y) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x)
            glyph.coverage[y * bm.width + x] = CoverageCurve()[src[x]];
    }
}

const GlyphCache::Glyph& GlyphCache::GetGlyph(char32_t codePoint) {
    if (!face_ || size_ == nullptr || codePoint < 0x20 || codePoint == 0x7F) return empty_;
    std::lock_guard guard(face_->lock());
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    Glyph& glyph = glyphs_[codePoint];
    Render(codePoint, glyph);
    return glyph;
}

}  // namespace platform
