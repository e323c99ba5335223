/*
 * Turns BMP bytes into a Bitmap, giving null as soon as a check fails. Both public entry points
 * end in Decode, where ReadHeader first brings the two header layouts into one Header. Decode then
 * finds the colour table and the pixels and takes one of three paths: RLE expansion through a
 * Canvas, conversion of 16-bit and masked pixels to 32 bits, or a straight copy of the rows.
 * Reader's getters do not check bounds, so each read relies on an earlier Has or end test that
 * covers it.
 */
#include "platform/gdi/bmp_decoder.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "wingdi.h"

namespace platform {

namespace {

// Little-endian access to the input by absolute offset, independent of the host's alignment and
// byte order. It only views the bytes, so the caller's buffer must outlive it.
class Reader {
public:
    explicit Reader(std::span<const std::byte> data) : data_(data) {}
    std::uint64_t size() const { return data_.size(); }
    // Compares by subtraction because offset + length could wrap. With 100 bytes, offset 90 and
    // length 10 pass, while length 11 fails. An offset equal to the size passes only with length
    // 0.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    std::uint8_t U8(std::uint64_t o) const { return static_cast<std::uint8_t>(data_[o]); }
    std::uint16_t U16(std::uint64_t o) const {
        return static_cast<std::uint16_t>(U8(o) | (U8(o + 1) << 8));
    }
    std::uint32_t U32(std::uint64_t o) const {
        return static_cast<std::uint32_t>(U16(o)) | (static_cast<std::uint32_t>(U16(o + 2)) << 16);
    }
    std::int32_t I32(std::uint64_t o) const { return static_cast<std::int32_t>(U32(o)); }
    const std::byte* At(std::uint64_t o) const { return data_.data() + o; }

private:
    std::span<const std::byte> data_;
};

// Extracts one colour channel and scales it to 0..255. With mask 0x7C00 the shift is 10 and there
// are 5 bits, so a field of 16 gives (16 * 255 + 15) / 31 = 132 and a full field of 31 gives 255.
// An absent channel reads as 0.
std::uint32_t FromMask(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask >> shift);
    std::uint32_t v = (value & mask) >> shift;
    // Wide channels keep their top 8 bits. Leaving here also keeps the shift below from reaching
    // 32, which would be undefined for a full 32-bit mask.
    if (bits >= 8) return (v >> (bits - 8)) & 0xFFu;
    std::uint32_t max = (1u << bits) - 1u;
    return (v * 255u + max / 2) / max;
}

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // signed: below zero is top-down
    int bpp = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    std::uint64_t colorsUsed = 0;
    std::uint64_t paletteStart = 0;
    std::uint64_t headerEnd = 0;
    int paletteEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
};

// Reads the header at h and accepts only combinations Decode can handle, so Decode need not test
// depth, compression or size again.
std::optional<Header> ReadHeader(const Reader& r, std::uint64_t h) {
    if (!r.Has(h, 4)) return std::nullopt;
    std::uint32_t headerSize = r.U32(h);
    Header out;
    // The 12-byte header has unsigned 16-bit sizes, so it cannot be top-down, and its palette
    // entries are 3 bytes without padding. Compression stays at the BI_RGB default.
    if (headerSize == 12) {
        if (!r.Has(h, 12)) return std::nullopt;
        out.width = r.U16(h + 4);
        out.height = r.U16(h + 6);
        if (r.U16(h + 8) != 1) return std::nullopt;
        out.bpp = r.U16(h + 10);
        out.paletteEntrySize = 3;
        out.paletteStart = h + 12;
        out.headerEnd = h + 12;
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (!r.Has(h, headerSize)) return std::nullopt;
        out.width = r.I32(h + 4);
        out.height = r.I32(h + 8);
        if (r.U16(h + 12) != 1) return std::nullopt;
        out.bpp = r.U16(h + 14);
        out.compression = r.U32(h + 16);
        out.sizeImage = r.U32(h + 20);
        out.colorsUsed = r.U32(h + 32);
        out.paletteStart = h + headerSize;
        out.headerEnd = h + headerSize;
        if (out.compression == BI_BITFIELDS) {
            std::uint64_t maskAt = h + 40;
            // A header shorter than 52 bytes has no room for the masks, so they follow it and push
            // the colour table back by 12 bytes. Longer headers hold them at the same offset,
            // already covered by the length check above.
            if (headerSize < 52) {
                if (!r.Has(maskAt, 12)) return std::nullopt;
                out.paletteStart = maskAt + 12;
            }
            for (int i = 0; i < 3; ++i) out.masks[i] = r.U32(maskAt + 4 * static_cast<unsigned>(i));
        }
    } else {
        return std::nullopt;
    }
    // Negating is well defined even for the lowest 32-bit height, since the field was widened to
    // 64 bits. The limits below also let Decode narrow both sizes to int.
    std::int64_t absHeight = out.height < 0 ? -out.height : out.height;
    if (out.width <= 0 || out.width > BmpDecoder::kMaxDimension || absHeight == 0 ||
        absHeight > BmpDecoder::kMaxDimension)
        return std::nullopt;
    switch (out.bpp) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return std::nullopt;
    }
    bool topDown = out.height < 0;
    switch (out.compression) {
        case BI_RGB:
            break;
        case BI_RLE8:
            // RLE data is accepted only bottom-up, which DecodeRle assumes when it turns its row
            // count into a canvas row.
            if (out.bpp != 8 || topDown) return std::nullopt;
            break;
        case BI_RLE4:
            if (out.bpp != 4 || topDown) return std::nullopt;
            break;
        case BI_BITFIELDS:
            if (out.bpp != 16 && out.bpp != 32) return std::nullopt;
            if ((out.masks[0] | out.masks[1] | out.masks[2]) == 0) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    return out;
}

// Decodes an RLE stream into a bottom-up bitmap; false on any overrun or truncation.
bool DecodeRle(const Reader& r, std::uint64_t begin, std::uint64_t end, Bitmap& bitmap) {
    const bool four = bitmap.bitsPerPixel() == 4;
    const int w = bitmap.width();
    const int h = bitmap.height();
    Canvas c = bitmap.canvas();
    int x = 0, y = 0;  // y counts from the bottom row
    // The one place that bounds pixel writes, as Canvas::Put does not check. A run that would pass
    // the right edge fails instead of wrapping to the next row.
    auto put = [&](std::uint32_t v) {
        if (x >= w || y >= h) return false;
        c.Put(x, h - 1 - y, v);
        ++x;
        return true;
    };
    std::uint64_t i = begin;
    while (true) {
        if (i + 2 > end) return false;
        std::uint8_t count = r.U8(i), value = r.U8(i + 1);
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k) {
                // In 4-bit runs the two nibbles alternate, high one first: count 5 with value 0x12
                // writes 1, 2, 1, 2, 1.
                std::uint32_t v = four ? ((k & 1) ? (value & 0x0Fu) : (value >> 4)) : value;
                if (!put(v)) return false;
            }
            continue;
        }
        switch (value) {
            case 0:  // end of line
                x = 0;
                // y may equal h, because a stream can end its last row before the end mark. Any
                // pixel written after that is refused by put.
                if (++y > h) return false;
                break;
            case 1:
                return true;  // end of bitmap
            // A delta moves right and up from the current position without writing. Landing
            // exactly on the edge is allowed, for the same reason as at the end of a line.
            case 2: {
                if (i + 2 > end) return false;
                x += r.U8(i);
                y += r.U8(i + 1);
                i += 2;
                if (x > w || y > h) return false;
                break;
            }
            default: {
                // Literal pixels, 3 to 255 of them, padded to an even byte count. Five 4-bit
                // pixels take 3 bytes and are padded to 4; the padding must be present too.
                std::uint64_t bytes = four ? (value + 1u) / 2u : value;
                std::uint64_t padded = (bytes + 1) & ~std::uint64_t{1};
                if (i + padded > end) return false;
                for (int k = 0; k < value; ++k) {
                    std::uint8_t b = r.U8(i + static_cast<std::uint64_t>(four ? k / 2 : k));
                    std::uint32_t v = four ? ((k & 1) ? (b & 0x0Fu) : (b >> 4)) : b;
                    if (!put(v)) return false;
                }
                i += padded;
                break;
            }
        }
    }
}

// Shared by both entry points. An empty pixelsAt means the pixels directly follow the colour
// table.
std::shared_ptr<Bitmap> Decode(const Reader& r, std::uint64_t headerAt,
                               std::optional<std::uint64_t> pixelsAt) {
    auto header = ReadHeader(r, headerAt);
    if (!header) return nullptr;
    const Header& hd = *header;
    const int width = static_cast<int>(hd.width);
    const bool topDown = hd.height < 0;
    const int height = static_cast<int>(topDown ? -hd.height : hd.height);

    // The colour table: as many entries as the header says, of which at most 2^bpp are used.
    std::vector<std::uint32_t> palette;
    // Kept apart from the number of entries read: an oversized table still shifts packed pixels by
    // its full length, and tables in images above 8 bits are skipped though not used.
    std::uint64_t tableEntries = hd.colorsUsed;
    if (hd.bpp <= 8 && tableEntries == 0) tableEntries = std::uint64_t{1} << hd.bpp;
    if (hd.paletteEntrySize == 3 && hd.bpp > 8) tableEntries = 0;
    if (hd.bpp <= 8) {
        std::uint64_t used = std::min<std::uint64_t>(tableEntries, std::uint64_t{1} << hd.bpp);
        if (!r.Has(hd.paletteStart, used * static_cast<std::uint64_t>(hd.paletteEntrySize)))
            return nullptr;
        for (std::uint64_t k = 0; k < used; ++k) {
            std::uint64_t o = hd.paletteStart + k * static_cast<std::uint64_t>(hd.paletteEntrySize);
            // Entries are stored blue, green, red; they become 0x00RRGGBB. The fourth byte of long
            // entries is ignored.
            palette.push_back((static_cast<std::uint32_t>(r.U8(o + 2)) << 16) |
                              (static_cast<std::uint32_t>(r.U8(o + 1)) << 8) | r.U8(o));
        }
    }
    std::uint64_t pixels =
        pixelsAt ? *pixelsAt
                 : hd.paletteStart + tableEntries * static_cast<std::uint64_t>(hd.paletteEntrySize);
    // Pixels may not start inside the header. The upper bound also keeps the later r.size() -
    // pixels from wrapping.
    if (pixels < hd.headerEnd || pixels > r.size()) return nullptr;

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
    // 16 bytes.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(width) * static_cast<unsigned>(hd.bpp) + 31) / 32 * 4;
    if (hd.compression == BI_RLE8 || hd.compression == BI_RLE4) {
        std::uint64_t end = r.size();
        // A stated size of zero or one beyond the data is ignored, and the stream may then run to
        // the end of the input.
        if (hd.sizeImage != 0 && hd.sizeImage <= r.size() - pixels) end = pixels + hd.sizeImage;
        auto bitmap = Bitmap::Create(width, height, hd.bpp, Bitmap::Kind::Dib, false, palette);
        if (!bitmap || !DecodeRle(r, pixels, end, *bitmap)) return nullptr;
        return bitmap;
    }
    if (!r.Has(pixels, stride * static_cast<std::uint64_t>(height))) return nullptr;

    if (hd.bpp == 16 || hd.compression == BI_BITFIELDS) {
        std::uint32_t masks[3] = {hd.masks[0], hd.masks[1], hd.masks[2]};
        if (hd.compression != BI_BITFIELDS) {
            // Plain 16-bit data carries no masks and is 5-5-5 by definition.
            masks[0] = 0x7C00u;
            masks[1] = 0x03E0u;
            masks[2] = 0x001Fu;
        }
        auto bitmap = Bitmap::Create(width, height, 32, Bitmap::Kind::Dib, topDown);
        if (!bitmap) return nullptr;
        Canvas c = bitmap->canvas();
        for (int row = 0; row < height; ++row) {
            std::uint64_t o = pixels + static_cast<std::uint64_t>(row) * stride;
            int y = topDown ? row : height - 1 - row;
            for (int x = 0; x < width; ++x) {
                std::uint32_t v = hd.bpp == 16 ? r.U16(o + 2u * static_cast<unsigned>(x))
                                               : r.U32(o + 4u * static_cast<unsigned>(x));
                c.Put(x, y,
                      (FromMask(v, masks[0]) << 16) | (FromMask(v, masks[1]) << 8) |
                          FromMask(v, masks[2]));
            }
        }
        return bitmap;
    }

    auto bitmap = Bitmap::Create(width, height, hd.bpp, Bitmap::Kind::Dib, topDown, palette);
    if (!bitmap) return nullptr;
    // Copies all rows at once, which relies on the bitmap having the same row padding and row
    // order as the file. Passing topDown to Create takes care of the order.
    std::memcpy(bitmap->bits(), r.At(pixels),
                static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    return bitmap;
}

}  // namespace

std::shared_ptr<Bitmap> BmpDecoder::DecodeFile(std::span<const std::byte> file) {
    Reader r(file);
    // The 14-byte file header plus the 4-byte size field that ReadHeader starts with.
    if (!r.Has(0, 14 + 4)) return nullptr;
    if (r.U8(0) != 'B' || r.U8(1) != 'M') return nullptr;
    std::uint64_t offBits = r.U32(10);
    // Rejects offsets that fall before the end of even the smallest header; Decode repeats the
    // test with the real header length.
    if (offBits < 14 + 12) return nullptr;
    return Decode(r, 14, offBits);
}

std::shared_ptr<Bitmap> BmpDecoder::DecodePacked(std::span<const std::byte> packed) {
    return Decode(Reader(packed), 0, std::nullopt);
}

}  // namespace platform
