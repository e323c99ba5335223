#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/gdi/bitmap.h"

namespace platform {

// Reads BMP data into device-independent bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel,
// bottom-up and top-down, BI_RGB, BI_BITFIELDS, BI_RLE8 and BI_RLE4, with the Windows
// (40 bytes and longer) and OS/2 (12 bytes) headers.
//
// Anything malformed gives null, never a partial picture: a truncated header, table or
// pixel array; a width or height of zero, below zero or above 4096; an offset outside
// the file; an unknown format or compression; an RLE run or delta that leaves the
// picture or a stream without its end mark. Every size is checked against the data
// before anything is allocated. Palette indexes beyond the colour table read as black,
// as the table is padded to its full size.
// 16-bit and bit-field pictures become 32-bit, RLE pictures uncompressed.
class BmpDecoder {
public:
    static constexpr int kMaxDimension = 4096;

    // A whole .bmp file, starting with its file header.
    static std::shared_ptr<Bitmap> DecodeFile(std::span<const std::byte> file);
    // A bitmap resource: info header, colour table, then the pixels.
    static std::shared_ptr<Bitmap> DecodePacked(std::span<const std::byte> packed);
};

}  // namespace platform
