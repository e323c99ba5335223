/*
 * Builds and checks the byte layouts of Windows bitmaps and icons: packed DIBs (a BMP without its
 * file header) from a BMP file, from true-colour pixels or from palette indices, and .ico files
 * from pixels or from existing bytes. Input is checked before it is used for sizes or offsets, and
 * a bad picture ends in std::invalid_argument. The pixel builders share one header writer and one
 * row-size formula, and store rows bottom-up as a positive height demands. Numbers are read and
 * written byte by byte in little-endian order, whatever the host's own order.
 */
#include "tools/rc/image_builder.h"

#include <stdexcept>
#include <string>

namespace rc {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// The caller must have made sure that at + 3 lies inside b. The bytes are widened before shifting,
// because a top byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Writes the low 16 bits and drops the rest without complaint, so callers keep their values in
// range.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Bytes in one row, padded to a multiple of four as DIB rows must be. A row 5 pixels wide at 24
// bits has 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes, of which 15 carry pixels.
std::uint32_t Stride(std::uint32_t width, std::uint32_t bits) {
    return ((width * bits + 31) / 32) * 4;
}

// Appends exactly 40 bytes. The last two fields, colours used and colours important, are left 0;
// PackedDibFromIndices fills in the first of them afterwards.
void PutInfoHeader(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                   std::uint32_t bits, std::uint32_t imageSize) {
    PutU32(out, kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);  // planes
    PutU16(out, bits);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
}

// Size first, then the pixel count: once this passes, the casts to unsigned keep their values and
// row * width + x stays inside pixels. The limit is the caller's, since an icon allows less than a
// bitmap.
void CheckImage(const PixelImage& image, int limit) {
    if (image.width <= 0 || image.height <= 0 || image.width > limit || image.height > limit) {
        throw std::invalid_argument("a picture must be 1 to " + std::to_string(limit) +
                                    " pixels wide and high");
    }
    if (image.pixels.size() !=
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw std::invalid_argument("the picture's rows do not fill its size");
    }
}

}  // namespace

std::vector<std::uint8_t> PackedDibFromBmpFile(const std::vector<std::uint8_t>& file) {
    // 54 bytes cover the fixed-offset fields read below, the last of which ends at byte 50.
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        throw std::invalid_argument("not a BMP file");
    }
    const std::uint32_t bitsOffset = ReadU32(file, 10);
    const std::uint32_t headerSize = ReadU32(file, 14);
    // The 12-byte OS/2 header is among those refused: its width and height are 16-bit fields, so
    // the offsets used below would not fit it.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124) {
        throw std::invalid_argument("the BMP file has an unknown header (size " +
                                    std::to_string(headerSize) + "); save it as a Windows BMP");
    }
    const auto width = static_cast<std::int32_t>(ReadU32(file, 18));
    const auto height = static_cast<std::int32_t>(ReadU32(file, 22));
    const std::uint16_t planes = ReadU16(file, 26);
    const std::uint16_t bits = ReadU16(file, 28);
    const std::uint32_t compression = ReadU32(file, 30);
    const std::uint32_t colorsUsed = ReadU32(file, 46);
    // A negative height is valid and means the rows are stored top-down. The bounds also keep the
    // later negation and the size arithmetic from overflowing.
    if (width <= 0 || height == 0 || height == INT32_MIN || width > 8192 || height > 8192 ||
        height < -8192 || planes != 1) {
        throw std::invalid_argument("the BMP file's size or planes are not valid");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        throw std::invalid_argument("the BMP file has " + std::to_string(bits) +
                                    " bits per pixel; use 1, 4, 8, 16, 24 or 32");
    }
    if (compression != 0 && compression != 3) {
        throw std::invalid_argument("the BMP file is compressed; save it uncompressed");
    }
    // Compression 3 means the pixels come with colour masks, which have a meaning only at 16 and
    // 32 bits.
    if (compression == 3 && bits != 16 && bits != 32) {
        throw std::invalid_argument("the BMP file has colour masks with " + std::to_string(bits) +
                                    " bits per pixel");
    }
    if (bits <= 8 && colorsUsed > (1u << bits)) {
        throw std::invalid_argument("the BMP file's colour table is larger than its pixels allow");
    }
    if (colorsUsed > 256) throw std::invalid_argument("the BMP file's colour table is too large");
    // Up to 8 bits, a count of 0 stands for the full table, 256 entries at 8 bits. Above that the
    // table is optional and 0 means none.
    const std::uint32_t paletteEntries =
        bits <= 8 ? (colorsUsed != 0 ? colorsUsed : 1u << bits) : colorsUsed;
    // With a 40-byte header the three masks follow it as 12 extra bytes; the longer headers hold
    // them inside their own size.
    const std::uint32_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    // For an 8-bit file with a 40-byte header and a full table this is 14 + 40 + 0 + 1024 = 1078.
    const std::size_t tableEnd = kFileHeaderSize + headerSize + masks + paletteEntries * 4;
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    const std::size_t pixelBytes =
        static_cast<std::size_t>(Stride(static_cast<std::uint32_t>(width), bits)) * rows;
    // The offset is compared with the file size before the subtraction, which is unsigned and
    // would otherwise wrap. Together the tests also prove that the header and table copied below
    // lie within the file.
    if (tableEnd > bitsOffset || bitsOffset > file.size() ||
        file.size() - bitsOffset < pixelBytes) {
        throw std::invalid_argument("the BMP file is shorter than its header says");
    }
    // The packed form: header and colour table, then the pixels right after them.
    std::vector<std::uint8_t> dib(file.begin() + kFileHeaderSize,
                                  file.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    // Any gap between table and pixels is left out, because a reader of a packed DIB finds the
    // pixels by computing where the table ends. Bytes after the last row are dropped too. The
    // header is copied as it is, so a top-down image stays top-down.
    dib.insert(dib.end(), file.begin() + bitsOffset,
               file.begin() + static_cast<std::ptrdiff_t>(bitsOffset + pixelBytes));
    return dib;
}

std::vector<std::uint8_t> PackedDibFromPixels(const PixelImage& image) {
    CheckImage(image, 4096);
    // Refused rather than flattened to some colour, as the 24-bit form has nowhere to keep
    // transparency.
    for (const Pixel& p : image.pixels) {
        if (p.transparent) throw std::invalid_argument("a bitmap has no transparent colour");
    }
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t stride = Stride(width, 24);
    std::vector<std::uint8_t> out;
    PutInfoHeader(out, width, height, 24, stride * height);
    // The test sees row before the decrement and the body after it, so rows run from height - 1
    // down to 0 without the unsigned counter wrapping early.
    for (std::uint32_t row = height; row-- > 0;) {
        const std::size_t start = out.size();
        for (std::uint32_t x = 0; x < width; ++x) {
            const Pixel& p = image.pixels[row * width + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        // Pads the row to its stride: a picture 1 pixel wide writes 3 bytes and gets 1 zero.
        out.resize(start + stride, 0);
    }
    return out;
}

std::vector<std::uint8_t> PackedDibFromIndices(int width, int height,
                                               const std::vector<std::uint8_t>& indices,
                                               const std::vector<Pixel>& table, int bits) {
    if (bits != 1 && bits != 4 && bits != 8) {
        throw std::invalid_argument("a palette bitmap has 1, 4 or 8 bits per pixel");
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        throw std::invalid_argument("a picture must be 1 to 4096 pixels wide and high");
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const auto depth = static_cast<std::uint32_t>(bits);
    if (indices.size() != static_cast<std::size_t>(w) * h) {
        throw std::invalid_argument("the picture's rows do not fill its size");
    }
    if (table.empty() || table.size() > (1u << depth)) {
        throw std::invalid_argument("the colour table does not fit the bits per pixel");
    }
    // Since the table has at most 2^bits entries, this also guarantees that an index fits its bit
    // field and cannot spill into a neighbouring pixel when packed.
    for (std::uint8_t i : indices) {
        if (i >= table.size()) throw std::invalid_argument("a pixel is outside the colour table");
    }
    const std::uint32_t stride = Stride(w, depth);
    std::vector<std::uint8_t> out;
    PutInfoHeader(out, w, h, depth, stride * h);
    // Only the low byte of the four-byte field is set. A table of 256 becomes 0, which at 8 bits
    // means the full 256, so the header remains right.
    out[32] = static_cast<std::uint8_t>(table.size());  // colours used
    for (const Pixel& p : table) {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
        out.push_back(0);
    }
    const std::uint32_t perByte = 8 / depth;
    for (std::uint32_t row = h; row-- > 0;) {
        std::vector<std::uint8_t> line(stride, 0);
        for (std::uint32_t x = 0; x < w; ++x) {
            // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0; at 1 bit, x = 9 lands in byte 1 with a shift of 6.
            const std::uint32_t shift = 8 - depth * (x % perByte + 1);
            line[x / perByte] =
                static_cast<std::uint8_t>(line[x / perByte] | indices[row * w + x] << shift);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Bodies are built first, because the directory in front of them must state their sizes and
// offsets. A 16 x 16 image takes 40 + 1024 + 64 = 1128 bytes: header, colour rows, then mask rows.
std::vector<std::uint8_t> IcoFromPixels(const std::vector<PixelImage>& images) {
    if (images.empty() || images.size() > 64) {
        throw std::invalid_argument("an icon holds 1 to 64 images");
    }
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const PixelImage& image : images) {
        CheckImage(image, 256);
        const auto width = static_cast<std::uint32_t>(image.width);
        const auto height = static_cast<std::uint32_t>(image.height);
        const std::uint32_t maskStride = Stride(width, 1);
        std::vector<std::uint8_t> body;
        // An icon image's header counts the colour rows and the mask rows together.
        PutInfoHeader(body, width, height * 2, 32, (width * 4 + maskStride) * height);
        for (std::uint32_t row = height; row-- > 0;) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const Pixel& p = image.pixels[row * width + x];
                // Transparent pixels are written as black with alpha 0, because where the mask
                // alone decides, colour bits other than zero would be mixed into the background.
                body.push_back(p.transparent ? 0 : p.b);
                body.push_back(p.transparent ? 0 : p.g);
                body.push_back(p.transparent ? 0 : p.r);
                body.push_back(p.transparent ? 0 : 255);
            }
        }
        for (std::uint32_t row = height; row-- > 0;) {
            std::vector<std::uint8_t> mask(maskStride, 0);
            for (std::uint32_t x = 0; x < width; ++x) {
                if (image.pixels[row * width + x].transparent) {
                    // A set mask bit lets the background show. It carries the same information as
                    // the alpha byte, for drawing that ignores alpha. Pixel 9 sets 0x40 in byte 1.
                    mask[x / 8] = static_cast<std::uint8_t>(mask[x / 8] | (0x80u >> (x % 8)));
                }
            }
            body.insert(body.end(), mask.begin(), mask.end());
        }
        bodies.push_back(std::move(body));
    }
    std::vector<std::uint8_t> out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // an icon, not a cursor
    PutU16(out, static_cast<std::uint32_t>(images.size()));
    // The first body starts after the 6-byte header and the 16-byte entries, at 38 for two images.
    // Each entry then moves the offset on by its body's size, so the bodies must be appended in
    // this same order without gaps.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].width & 0xFF));  // 256 is written 0
        out.push_back(static_cast<std::uint8_t>(images[i].height & 0xFF));
        out.push_back(0);  // colours: not a palette image
        out.push_back(0);
        PutU16(out, 1);   // planes
        PutU16(out, 32);  // bits per pixel
        PutU32(out, static_cast<std::uint32_t>(bodies[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Looks at the directory alone and returns the bytes unchanged; the images it points to are not
// decoded.
std::vector<std::uint8_t> CheckedIcoFile(const std::vector<std::uint8_t>& file) {
    if (file.size() < 6 || ReadU16(file, 0) != 0 || ReadU16(file, 2) != 1) {
        throw std::invalid_argument("not an .ico file");
    }
    const std::uint16_t count = ReadU16(file, 4);
    if (count == 0) throw std::invalid_argument("the .ico file holds no image");
    if (file.size() < 6 + 16u * count) throw std::invalid_argument("the .ico file is cut short");
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16u * i;
        const std::uint32_t bytes = ReadU32(file, entry + 8);
        const std::uint32_t offset = ReadU32(file, entry + 12);
        // Testing the offset first keeps the unsigned subtraction from wrapping, and comparing
        // against the remainder avoids an offset + bytes sum that could overflow 32 bits.
        if (bytes == 0 || offset > file.size() || file.size() - offset < bytes) {
            throw std::invalid_argument("image " + std::to_string(i + 1) +
                                        " of the .ico file lies outside it");
        }
    }
    return file;
}

}  // namespace rc
