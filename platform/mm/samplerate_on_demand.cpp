/*
 * Resolves src_simple from the host's libsamplerate inside the initialiser of a function-local
 * static, so threads calling at once wait for one attempt and a failed load is remembered as
 * nullptr.
 */
#include "platform/mm/samplerate_on_demand.h"

#include "platform/kernel/library_symbol.h"

namespace platform {

const SamplerateLibrary* SamplerateLibrary::Load() {
    static const SamplerateLibrary* const library = []() -> const SamplerateLibrary* {
        static SamplerateLibrary loaded;
        const bool opened = OpenHostLibrary(
            "libsamplerate.so.0", "cannot convert sounds to the output's rate",
            [](void* handle) { return BindLibrarySymbol(handle, "src_simple", &loaded.simple); });
        return opened ? &loaded : nullptr;
    }();
    return library;
}

}  // namespace platform
