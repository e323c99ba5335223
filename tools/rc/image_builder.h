#pragma once

#include <cstdint>
#include <vector>

namespace rc {

// Pictures in the binary forms the platform reads: a bitmap as a packed DIB (a BMP file
// without its file header), an icon as the bytes of an .ico file. Bad input throws
// std::invalid_argument with a message for the person who made the file.

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0;
    bool transparent = false;
};

// Pixels row by row from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

std::vector<std::uint8_t> PackedDibFromBmpFile(const std::vector<std::uint8_t>& file);
// 24 bits per pixel, bottom-up as BMP files are.
std::vector<std::uint8_t> PackedDibFromPixels(const PixelImage& image);
// A palette bitmap of 1, 4 or 8 bits per pixel: `indices` into `table`, row by row from the
// top; bottom-up as BMP files are.
std::vector<std::uint8_t> PackedDibFromIndices(int width, int height,
                                               const std::vector<std::uint8_t>& indices,
                                               const std::vector<Pixel>& table, int bits);
// One 32-bit image with its transparency mask per size.
std::vector<std::uint8_t> IcoFromPixels(const std::vector<PixelImage>& images);
// Checks the directory of an .ico file and returns the file as it is.
std::vector<std::uint8_t> CheckedIcoFile(const std::vector<std::uint8_t>& file);

}  // namespace rc
