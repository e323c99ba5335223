#pragma once

#include <fontconfig/fontconfig.h>

namespace platform {

// fontconfig, and the XML parser it brings, is loaded only when a font's file is not
// already known from the device's font cache: a phone that has started before maps
// neither.
struct Fontconfig {
    decltype(&::FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&::FcPatternCreate) patternCreate = nullptr;
    decltype(&::FcPatternAddString) patternAddString = nullptr;
    decltype(&::FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&::FcFontMatch) fontMatch = nullptr;
    decltype(&::FcPatternDestroy) patternDestroy = nullptr;
    decltype(&::FcPatternGetString) patternGetString = nullptr;
    decltype(&::FcPatternGetInteger) patternGetInteger = nullptr;

    // The library, loaded once for the process and kept; nullptr (said once on stderr)
    // when it cannot be loaded, and then no font is found by its family.
    static const Fontconfig* Load();
};

}  // namespace platform
