#include "platform/gdi/fontconfig_on_demand.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/kernel/library_symbol.h"

namespace platform {

const Fontconfig* Fontconfig::Load() {
    static const Fontconfig* const library = []() -> const Fontconfig* {
        static Fontconfig loaded;
        void* handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr &&
            BindLibrarySymbol(handle, "FcInitLoadConfigAndFonts", &loaded.initLoadConfigAndFonts) &&
            BindLibrarySymbol(handle, "FcPatternCreate", &loaded.patternCreate) &&
            BindLibrarySymbol(handle, "FcPatternAddString", &loaded.patternAddString) &&
            BindLibrarySymbol(handle, "FcConfigSubstitute", &loaded.configSubstitute) &&
            BindLibrarySymbol(handle, "FcDefaultSubstitute", &loaded.defaultSubstitute) &&
            BindLibrarySymbol(handle, "FcFontMatch", &loaded.fontMatch) &&
            BindLibrarySymbol(handle, "FcPatternDestroy", &loaded.patternDestroy) &&
            BindLibrarySymbol(handle, "FcPatternGetString", &loaded.patternGetString) &&
            BindLibrarySymbol(handle, "FcPatternGetInteger", &loaded.patternGetInteger)) {
            return &loaded;
        }
        std::fprintf(stderr, "cannot look fonts up: %s\n", dlerror());
        if (handle != nullptr) dlclose(handle);
        return nullptr;
    }();
    return library;
}

}  // namespace platform
