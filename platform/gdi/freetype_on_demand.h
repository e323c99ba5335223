#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace platform {

// FreeType, and the compression libraries it brings (zlib, libpng, brotli), is loaded when
// the first font is made rather than when the process starts: a process that draws no
// text, as each short-lived process of the program, maps none of them.
struct FreeType {
    decltype(&::FT_Init_FreeType) initFreeType = nullptr;
    decltype(&::FT_Open_Face) openFace = nullptr;
    decltype(&::FT_Done_Face) doneFace = nullptr;
    decltype(&::FT_New_Size) newSize = nullptr;
    decltype(&::FT_Activate_Size) activateSize = nullptr;
    decltype(&::FT_Set_Pixel_Sizes) setPixelSizes = nullptr;
    decltype(&::FT_Done_Size) doneSize = nullptr;
    decltype(&::FT_Get_Sfnt_Table) getSfntTable = nullptr;
    decltype(&::FT_Load_Char) loadChar = nullptr;
    decltype(&::FT_GlyphSlot_Embolden) glyphSlotEmbolden = nullptr;
    decltype(&::FT_GlyphSlot_Oblique) glyphSlotOblique = nullptr;
    decltype(&::FT_Render_Glyph) renderGlyph = nullptr;

    // The library, loaded once for the process and kept; nullptr (said once on stderr)
    // when it cannot be loaded, and then text takes room but draws nothing.
    static const FreeType* Load();
};

}  // namespace platform
