#pragma once

#include <samplerate.h>

namespace platform {

// libsamplerate is loaded when the first sound of another rate than the output's is
// converted rather than when the process starts: each short-lived process of the program,
// which plays nothing, maps none of it.
struct SamplerateLibrary {
    decltype(&::src_simple) simple = nullptr;

    // The library, loaded once for the process and kept; nullptr (said once on stderr)
    // when it cannot be loaded, and then no sound of another rate can be played.
    static const SamplerateLibrary* Load();
};

}  // namespace platform
