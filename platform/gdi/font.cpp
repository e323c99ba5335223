#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "platform/gdi/utf16_text.h"

namespace platform {

namespace {

// Light hinting: glyphs snap to the pixel grid vertically only, which keeps the
// strokes of 12-pixel Chinese characters crisp without distorting their shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;
constexpr FT_Render_Mode kRenderMode = FT_RENDER_MODE_LIGHT;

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

}  // namespace

std::shared_ptr<Font> Font::Create(const LOGFONTW& logFont) {
    std::shared_ptr<Font> font(new Font());
    font->logFont_ = logFont;
    font->bold_ = logFont.lfWeight >= FW_SEMIBOLD;
    font->italic_ = logFont.lfItalic != 0;
    std::size_t nameLength = 0;
    while (nameLength < LF_FACESIZE && logFont.lfFaceName[nameLength] != 0) ++nameLength;
    std::string family = Utf16ToUtf8Lossy(std::u16string_view(logFont.lfFaceName, nameLength));
    font->face_ = FontLibrary::Instance().FaceFor(family);

    Metrics& m = font->metrics_;
    if (!font->face_) {
        // No font installed: text takes room but draws nothing.
        m.em = logFont.lfHeight < 0
                   ? std::clamp(-logFont.lfHeight, 1, 1000)
                   : (logFont.lfHeight > 0 ? std::clamp(logFont.lfHeight, 1, 1000) : 12);
        m.ascent = m.em - m.em / 5;
        m.descent = m.em - m.ascent;
        m.height = m.em;
        m.aveCharWidth = std::max(1, m.em / 2);
        m.maxCharWidth = m.em;
        return font;
    }

    {
        std::lock_guard guard(font->face_->lock());
        auto face = static_cast<FT_Face>(font->face_->face());
        double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        double winAscent = face->ascender;
        double winDescent = -face->descender;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            winAscent = os2->usWinAscent;
            winDescent = os2->usWinDescent;
        }
        if (logFont.lfHeight < 0)
            m.em = -logFont.lfHeight;
        else if (logFont.lfHeight > 0)
            m.em = Round(logFont.lfHeight * upem / (winAscent + winDescent));
        else
            m.em = 12;
        m.em = std::clamp(m.em, 1, 1000);

        FT_Size size = nullptr;
        if (FT_New_Size(face, &size) == 0) {
            font->size_ = size;
            FT_Activate_Size(size);
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m.em));
        }
        m.ascent = Round(winAscent * m.em / upem);
        m.descent = Round(winDescent * m.em / upem);
        m.height = m.ascent + m.descent;
        m.internalLeading = std::max(0, m.height - m.em);
    }
    m.aveCharWidth = font->Advance(U'x');
    m.maxCharWidth = std::max({font->Advance(U'W'), font->Advance(U'\u4E2D'), m.aveCharWidth});
    return font;
}

Font::~Font() {
    if (size_ != nullptr && face_) {
        std::lock_guard guard(face_->lock());
        FT_Done_Size(static_cast<FT_Size>(size_));
    }
}

void Font::Render(char32_t codePoint, Glyph& glyph) const {
    auto face = static_cast<FT_Face>(face_->face());
    FT_Activate_Size(static_cast<FT_Size>(size_));
    if (FT_Load_Char(face, codePoint, kLoadFlags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (bold_) FT_GlyphSlot_Embolden(slot);
    if (italic_) FT_GlyphSlot_Oblique(slot);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, kRenderMode) != 0) return;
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

const Font::Glyph& Font::GetGlyph(char32_t codePoint) const {
    if (!face_ || size_ == nullptr || codePoint < 0x20 || codePoint == 0x7F) return empty_;
    std::lock_guard guard(face_->lock());
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    Glyph& glyph = glyphs_[codePoint];
    Render(codePoint, glyph);
    return glyph;
}

int Font::TextWidth(std::u16string_view text) const {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) width += Advance(NextCodePoint(text, i));
    return width;
}

}  // namespace platform
