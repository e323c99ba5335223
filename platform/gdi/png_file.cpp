/*
 * Converts between 32-bit surfaces and 8-bit RGB PNG files through libpng's simplified API, whose
 * functions come from a table loaded on demand. Both directions go through a tightly packed buffer
 * of three bytes per pixel, and both report failure by their return value when the library cannot
 * be loaded.
 */
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_on_demand.h"

namespace platform {

bool WritePng(const Surface& surface, const std::filesystem::path& path) {
    if (surface.empty()) return false;
    const PngLibrary* png = PngLibrary::Load();
    if (png == nullptr) return false;
    png_image image;
    // libpng expects the structure zeroed, with the version set, before its first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    const auto w = static_cast<std::size_t>(surface.width());
    std::vector<png_byte> rgb(w * 3 * static_cast<std::size_t>(surface.height()));
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint32_t* row = surface.Row(y);
        png_byte* out = rgb.data() + static_cast<std::size_t>(y) * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
            // 0x00123456 is written as 0x12, 0x34, 0x56.
            out[3 * x] = static_cast<png_byte>(row[x] >> 16);
            out[3 * x + 1] = static_cast<png_byte>(row[x] >> 8);
            out[3 * x + 2] = static_cast<png_byte>(row[x]);
        }
    }
    int ok = png->imageWriteToFile(&image, path.c_str(), 0, rgb.data(),
                                   static_cast<png_int_32>(w * 3), nullptr);
    png->imageFree(&image);
    return ok != 0;
}

std::optional<Surface> ReadPng(const std::filesystem::path& path) {
    const PngLibrary* png = PngLibrary::Load();
    if (png == nullptr) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png->imageBeginReadFromFile(&image, path.c_str())) return std::nullopt;
    // The size comes from the file, so it is checked before anything is allocated from it. At the
    // limit the buffer takes 8192 × 8192 × 3 bytes, about 201 million.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png->imageFree(&image);
        return std::nullopt;
    }
    // The format must be set first, since PNG_IMAGE_SIZE works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    const std::size_t w = image.width;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png->imageFinishRead(&image, nullptr, rgb.data(), static_cast<png_int_32>(w * 3),
                              nullptr)) {
        png->imageFree(&image);
        return std::nullopt;
    }
    Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < s.height(); ++y) {
        const png_byte* in = rgb.data() + static_cast<std::size_t>(y) * w * 3;
        std::uint32_t* row = s.Row(y);
        // The top byte of each pixel is left zero.
        for (std::size_t x = 0; x < w; ++x)
            row[x] = (static_cast<std::uint32_t>(in[3 * x]) << 16) |
                     (static_cast<std::uint32_t>(in[3 * x + 1]) << 8) | in[3 * x + 2];
    }
    png->imageFree(&image);
    return s;
}

}  // namespace platform
