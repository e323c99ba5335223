#pragma once

#include <png.h>

namespace platform {

// libpng, and the zlib it brings, is loaded when the first PNG is written or read (a
// screenshot, a golden image) rather than when the process starts: each short-lived
// process of the program maps neither.
struct PngLibrary {
    decltype(&::png_image_write_to_file) imageWriteToFile = nullptr;
    decltype(&::png_image_begin_read_from_file) imageBeginReadFromFile = nullptr;
    decltype(&::png_image_finish_read) imageFinishRead = nullptr;
    decltype(&::png_image_free) imageFree = nullptr;

    // The library, loaded once for the process and kept; nullptr (said once on stderr)
    // when it cannot be loaded, and then no PNG is written or read.
    static const PngLibrary* Load();
};

}  // namespace platform
