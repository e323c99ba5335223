#pragma once

#include <dlfcn.h>
#include <sndfile.h>

#include <cstdio>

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
        void* handle = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr &&
            BindLibrarySymbol(handle, "sf_open_virtual", &loaded.openVirtual) &&
            BindLibrarySymbol(handle, "sf_readf_short", &loaded.readfShort) &&
            BindLibrarySymbol(handle, "sf_readf_double", &loaded.readfDouble) &&
            BindLibrarySymbol(handle, "sf_close", &loaded.close)) {
            return &loaded;
        }
        std::fprintf(stderr, "cannot read sound files: %s\n", dlerror());
        if (handle != nullptr) dlclose(handle);
        return nullptr;
    }();
    return library;
}

}  // namespace sndfile_on_demand
