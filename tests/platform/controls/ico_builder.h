// .ico files made in memory for the icon tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace controls_test {

// Builds .ico files in memory from pictures described as functions of the pixel position. IcoFile
// writes the directory and appends the data IcoImage makes for each picture; both write their
// numbers through Put. The two functions are asked with y = 0 as the top row, although rows are
// stored bottom-up. An empty seeThrough gives a fully opaque mask, but color must be set, because
// calling an empty std::function throws.
struct IcoPicture {
    int width = 0;
    int height = 0;
    int bits = 24;                                 // 1, 8, 24 or 32
    std::function<std::uint32_t(int, int)> color;  // 0x00RRGGBB (0xAARRGGBB for 32 bits)
    std::function<bool(int, int)> seeThrough;      // the AND mask
};

// Appends the low `size` bytes of the value, lowest first: 40 in 4 bytes becomes 28 00 00 00.
// Higher bytes are dropped, and size must not exceed 4, the width of the value.
inline void Put(std::vector<std::byte>& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

// The BMP data of one picture: header, palette (grey levels for 8 bits, black and white
// for 1), the colour rows bottom-up, then the mask rows.
inline std::vector<std::byte> IcoImage(const IcoPicture& p) {
    std::vector<std::byte> out;
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(p.width), 4);
    // The height counts colour rows and mask rows together, so a picture 16 high writes 32.
    Put(out, static_cast<std::uint32_t>(2 * p.height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(p.bits), 2);
    // Six zero fields complete the header: 16 bytes are written so far, and 24 more make the 40
    // announced.
    for (int i = 0; i < 6; ++i) Put(out, 0, 4);
    const int paletteSize = p.bits <= 8 ? 1 << p.bits : 0;
    for (int i = 0; i < paletteSize; ++i) {
        const auto level = static_cast<std::uint32_t>(p.bits == 1 ? i * 255 : i);
        Put(out, level | level << 8 | level << 16, 4);
    }
    // Rows are padded to 4 bytes: 17 pixels of 24 bits are 408 bits, which gives 13 words or 52
    // bytes, one of them padding.
    const std::size_t stride = (static_cast<std::size_t>(p.width * p.bits) + 31) / 32 * 4;
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::byte> row(stride, std::byte{0});
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.color(x, y);
            if (p.bits == 1) {
                // Only the low byte decides between black and white; the leftmost pixel is the
                // highest bit.
                if (c & 0xFF)
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<std::byte>(0x80 >> (x % 8));
            } else if (p.bits == 8) {
                row[static_cast<std::size_t>(x)] = static_cast<std::byte>(c & 0xFF);
            } else {
                const std::size_t at = static_cast<std::size_t>(x * (p.bits / 8));
                for (int k = 0; k < p.bits / 8; ++k)
                    row[at + static_cast<std::size_t>(k)] =
                        static_cast<std::byte>((c >> (8 * k)) & 0xFF);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask has one bit per pixel and its own padding: a width of 33 takes 8 bytes a row.
    const std::size_t maskStride = (static_cast<std::size_t>(p.width) + 31) / 32 * 4;
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::byte> row(maskStride, std::byte{0});
        for (int x = 0; x < p.width; ++x)
            if (p.seeThrough && p.seeThrough(x, y))
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::byte>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline std::vector<std::byte> IcoFile(const std::vector<IcoPicture>& pictures) {
    std::vector<std::byte> out;
    Put(out, 0, 2);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(pictures.size()), 2);
    std::vector<std::vector<std::byte>> images;
    for (const IcoPicture& p : pictures) images.push_back(IcoImage(p));
    // Image data starts after the 6-byte header and 16 bytes per entry, so at 38 for two pictures.
    std::size_t offset = 6 + 16 * pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A size of 256 becomes 0 here, which is how the format writes 256 in one byte.
        Put(out, static_cast<std::uint32_t>(pictures[i].width & 0xFF), 1);
        Put(out, static_cast<std::uint32_t>(pictures[i].height & 0xFF), 1);
        Put(out, 0, 1);
        Put(out, 0, 1);
        Put(out, 1, 2);
        Put(out, static_cast<std::uint32_t>(pictures[i].bits), 2);
        Put(out, static_cast<std::uint32_t>(images[i].size()), 4);
        Put(out, static_cast<std::uint32_t>(offset), 4);
        offset += images[i].size();
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace controls_test
