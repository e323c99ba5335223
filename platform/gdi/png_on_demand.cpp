/*
 * Fills one process-wide table of libpng functions at run time, and Load() hands it out only when
 * OpenHostLibrary reports success.
 */
#include "platform/gdi/png_on_demand.h"

#include "platform/kernel/library_symbol.h"

namespace platform {

const PngLibrary* PngLibrary::Load() {
    // A static local is initialised once even if several threads call together, so a failed load
    // is remembered and not tried again.
    static const PngLibrary* const library = []() -> const PngLibrary* {
        static PngLibrary loaded;
        const bool opened =
            OpenHostLibrary("libpng16.so.16", "cannot write or read PNG images", [](void* handle) {
                auto& p = loaded;
                return BindLibrarySymbol(handle, "png_image_write_to_file", &p.imageWriteToFile) &&
                       BindLibrarySymbol(handle, "png_image_begin_read_from_file",
                                         &p.imageBeginReadFromFile) &&
                       BindLibrarySymbol(handle, "png_image_finish_read", &p.imageFinishRead) &&
                       BindLibrarySymbol(handle, "png_image_free", &p.imageFree);
            });
        return opened ? &loaded : nullptr;
    }();
    return library;
}

}  // namespace platform
