/*
 * Fills a table of fontconfig entry points from the shared library at run time. The first call to
 * Load opens the library and binds the names one by one, and later calls reuse that outcome, so a
 * failed load is not tried again.
 */
#include "platform/gdi/fontconfig_on_demand.h"

#include "platform/kernel/library_symbol.h"

namespace platform {

const Fontconfig* Fontconfig::Load() {
    static const Fontconfig* const library = []() -> const Fontconfig* {
        static Fontconfig loaded;
        const bool opened =
            OpenHostLibrary("libfontconfig.so.1", "cannot look fonts up", [](void* handle) {
                // The table is static, so this lambda reaches it without a capture. The chain
                // stops at the first name that does not bind, leaving the later pointers null.
                auto& f = loaded;
                return BindLibrarySymbol(handle, "FcInitLoadConfigAndFonts",
                                         &f.initLoadConfigAndFonts) &&
                       BindLibrarySymbol(handle, "FcPatternCreate", &f.patternCreate) &&
                       BindLibrarySymbol(handle, "FcPatternAddString", &f.patternAddString) &&
                       BindLibrarySymbol(handle, "FcConfigSubstitute", &f.configSubstitute) &&
                       BindLibrarySymbol(handle, "FcDefaultSubstitute", &f.defaultSubstitute) &&
                       BindLibrarySymbol(handle, "FcFontMatch", &f.fontMatch) &&
                       BindLibrarySymbol(handle, "FcPatternDestroy", &f.patternDestroy) &&
                       BindLibrarySymbol(handle, "FcPatternGetString", &f.patternGetString) &&
                       BindLibrarySymbol(handle, "FcPatternGetInteger", &f.patternGetInteger);
            });
        return opened ? &loaded : nullptr;
    }();
    return library;
}

}  // namespace platform
