#pragma once

#include <sndfile.h>

#include "platform/kernel/library_symbol.h"

// libsndfile, and the codecs it brings with it (FLAC, Vorbis, Opus, MPEG), is loaded when
// the first sound file is read rather than when the process starts: a phone that plays
// nothing, and each short-lived process of the program, maps none of them. Header-only,
// because Audiodll.dll, which links nothing of the platform, reads its files with it too.
namespace sndfile_on_demand {

struct Library {
    decltype(&::sf_open_virtual) openVirtual = nullptr;
    decltype(&::sf_readf_short) readfShort = nullptr;
    decltype(&::sf_readf_double) readfDouble = nullptr;
    decltype(&::sf_close) close = nullptr;
};

// The library, loaded once for the process and kept; nullptr (said once on stderr) when it
// cannot be loaded, and then no sound file can be read.
inline const Library* Load() {
    static const Library* const library = []() -> const Library* {
        using platform::BindLibrarySymbol;
        static Library loaded;
        const bool opened = platform::OpenHostLibrary(
            "libsndfile.so.1", "cannot read sound files", [](void* handle) {
                return BindLibrarySymbol(handle, "sf_open_virtual", &loaded.openVirtual) &&
                       BindLibrarySymbol(handle, "sf_readf_short", &loaded.readfShort) &&
                       BindLibrarySymbol(handle, "sf_readf_double", &loaded.readfDouble) &&
                       BindLibrarySymbol(handle, "sf_close", &loaded.close);
            });
        return opened ? &loaded : nullptr;
    }();
    return library;
}

}  // namespace sndfile_on_demand
