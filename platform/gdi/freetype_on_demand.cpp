/*
 * Binds the FreeType functions that text drawing needs at run time and hands them out as one
 * table. The work happens inside the initialiser of a function-local static, so threads that make
 * their first font together wait for a single load and then share its result.
 */
#include "platform/gdi/freetype_on_demand.h"

#include "platform/kernel/library_symbol.h"

namespace platform {

const FreeType* FreeType::Load() {
    static const FreeType* const library = []() -> const FreeType* {
        static FreeType loaded;
        const bool opened =
            OpenHostLibrary("libfreetype.so.6", "cannot draw text", [](void* handle) {
                // One missing name makes the whole chain false. A caller with a non-null table can
                // therefore use its pointers without testing them one by one.
                auto& f = loaded;
                return BindLibrarySymbol(handle, "FT_Init_FreeType", &f.initFreeType) &&
                       BindLibrarySymbol(handle, "FT_Open_Face", &f.openFace) &&
                       BindLibrarySymbol(handle, "FT_Done_Face", &f.doneFace) &&
                       BindLibrarySymbol(handle, "FT_New_Size", &f.newSize) &&
                       BindLibrarySymbol(handle, "FT_Activate_Size", &f.activateSize) &&
                       BindLibrarySymbol(handle, "FT_Set_Pixel_Sizes", &f.setPixelSizes) &&
                       BindLibrarySymbol(handle, "FT_Done_Size", &f.doneSize) &&
                       BindLibrarySymbol(handle, "FT_Get_Sfnt_Table", &f.getSfntTable) &&
                       BindLibrarySymbol(handle, "FT_Load_Char", &f.loadChar) &&
                       BindLibrarySymbol(handle, "FT_GlyphSlot_Embolden", &f.glyphSlotEmbolden) &&
                       BindLibrarySymbol(handle, "FT_GlyphSlot_Oblique", &f.glyphSlotOblique) &&
                       BindLibrarySymbol(handle, "FT_Render_Glyph", &f.renderGlyph);
            });
        // The address stays good for the rest of the process because the table is static.
        return opened ? &loaded : nullptr;
    }();
    return library;
}

}  // namespace platform
