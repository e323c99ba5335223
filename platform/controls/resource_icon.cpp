/*
 * Turns the bytes of an .ico file, given directly or found as a module resource, into an icon
 * handle. The directory is read first and one entry is picked by size and depth. That entry's
 * bitmap data becomes a top-down colour surface plus a see-through flag per pixel, and those two
 * become the colour and mask bitmaps from which the system builds the icon. Data that fails a
 * check ends the path with null. The helpers share no state, and the input bytes are only read
 * during the call.
 */
#include "platform/controls/resource_icon.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/controls/pixel_dib.h"
#include "platform/gdi/surface.h"
#include "sysinfoapi.h"
#include "winres.h"

namespace platform {

namespace {

constexpr int kMaxIconSide = 256;

// Assembles a little-endian number, lowest byte first: the bytes 10 01 (hex) give 0x0110. It
// checks no bounds, so callers must have tested at + size against the data, and size may be at
// most 4.
std::uint32_t Read(std::span<const std::byte> data, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    return value;
}

// One directory entry that passed the range check, so offset and size lie within the file. The
// bits value serves only for ranking; DecodeBmp takes the real depth from the picture's own
// header.
struct Entry {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

// A picture: its colours and which pixels are see-through.
struct Picture {
    Surface color;
    // One flag per pixel at y * width + x, top row first like the surface; 1 means see-through.
    std::vector<std::uint8_t> transparent;
};

// The layout is header, colour table, colour rows, then 1-bit mask rows. For 32 × 32 at 4 bits
// with a 40-byte header and 16 colours, the colours start at 104, the mask at 104 + 16 * 32 = 616,
// and the data ends at 744.
std::optional<Picture> DecodeBmp(std::span<const std::byte> image) {
    if (image.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = Read(image, 0, 4);
    const auto width = static_cast<std::int32_t>(Read(image, 4, 4));
    const auto doubled = static_cast<std::int32_t>(Read(image, 8, 4));
    const auto bits = static_cast<int>(Read(image, 14, 2));
    const std::uint32_t compression = Read(image, 16, 4);
    std::uint32_t colorsUsed = Read(image, 32, 4);
    if (headerSize < 40 || headerSize > image.size() || compression != 0) return std::nullopt;
    // The height field counts the colour rows and the mask rows together, hence the doubled limit.
    // Negative heights, meaning top-down rows, are refused.
    if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled > 2 * kMaxIconSide)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    const int height = doubled / 2;
    // A doubled height of 1 passes the test above but halves to 0.
    if (height <= 0) return std::nullopt;
    std::size_t paletteSize = bits <= 8 ? (colorsUsed != 0 ? colorsUsed : 1u << bits) : 0;
    // Bounds the file's own colour count before it enters the offset sums below.
    if (paletteSize > 256) return std::nullopt;
    const std::size_t paletteAt = headerSize;
    const std::size_t xorAt = paletteAt + 4 * paletteSize;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const std::size_t xorStride = (w * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    const std::size_t andStride = (w + 31) / 32 * 4;
    const std::size_t andAt = xorAt + xorStride * h;
    // This one test covers the colour table and all colour rows, so the pixel loop reads without
    // further checks.
    if (andAt > image.size()) return std::nullopt;
    // A picture cut off before the end of its mask is still accepted; without alpha it is then
    // fully opaque.
    const bool hasMask = andAt + andStride * h <= image.size();

    Picture picture;
    picture.color = Surface(width, height);
    picture.transparent.assign(w * h, 0);
    bool anyAlpha = false;
    std::vector<std::uint8_t> alpha(w * h, 255);
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t y = h - 1 - row;  // bottom-up
        const std::size_t line = xorAt + row * xorStride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t xrgb = 0;
            if (bits <= 8) {
                const std::size_t bit = x * static_cast<std::size_t>(bits);
                const auto byte = static_cast<std::uint32_t>(image[line + bit / 8]);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8
                // and shifts byte 1 right by 4, while x = 3 shifts it by 0.
                const std::uint32_t index =
                    (byte >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
                // An index beyond a shortened colour table leaves the pixel black instead of
                // reading pixel data as a colour.
                if (index < paletteSize) xrgb = Read(image, paletteAt + 4 * index, 3);
            } else {
                const std::size_t at = line + x * static_cast<std::size_t>(bits / 8);
                xrgb = Read(image, at, 3);
                if (bits == 32) {
                    alpha[y * w + x] = static_cast<std::uint8_t>(image[at + 3]);
                    anyAlpha = anyAlpha || alpha[y * w + x] != 0;
                }
            }
            picture.color.Set(static_cast<int>(x), static_cast<int>(y), xrgb & 0x00FFFFFFu);
        }
    }
    // This needs a second pass, because whether the alpha channel counts is known only after every
    // pixel was seen. If all alpha bytes are 0, the channel is taken as unused and the mask
    // decides.
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t y = h - 1 - row;
        for (std::size_t x = 0; x < w; ++x) {
            bool clear = false;
            if (anyAlpha) {
                // An icon built here has no partial transparency: alpha 127 becomes see-through,
                // 128 opaque.
                clear = alpha[y * w + x] < 128;
            } else if (hasMask) {
                const auto byte =
                    static_cast<std::uint32_t>(image[andAt + row * andStride + x / 8]);
                clear = ((byte >> (7 - x % 8)) & 1u) != 0;
            }
            picture.transparent[y * w + x] = clear ? 1 : 0;
        }
    }
    return picture;
}

HICON MakeIcon(const Picture& picture) {
    const int width = picture.color.width();
    const int height = picture.color.height();
    // The colour is black where the icon is see-through, as drawing XORs it in.
    Surface color = picture.color;
    const auto w = static_cast<std::size_t>(width);
    const std::size_t maskStride = (w + 15) / 16 * 2;  // monochrome rows: whole words
    std::vector<std::uint8_t> mask(maskStride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            if (!picture.transparent[static_cast<std::size_t>(y) * w + ux]) continue;
            color.Set(x, y, 0);
            // A set mask bit keeps the screen pixel. For x = 10 that is bit 0x20 of byte 1 in the
            // row.
            mask[static_cast<std::size_t>(y) * maskStride + ux / 8] |=
                static_cast<std::uint8_t>(0x80u >> (ux % 8));
        }
    }
    PixelDib colorDib(color);
    if (!colorDib.valid()) return nullptr;
    // The colour bitmap is borrowed from colorDib, which frees it on return, so only the mask is
    // deleted here. CreateIconIndirect copies both bitmaps, so the icon outlives them.
    HBITMAP colorBitmap = static_cast<HBITMAP>(GetCurrentObject(colorDib.dc(), OBJ_BITMAP));
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, mask.data());
    if (maskBitmap == nullptr) return nullptr;
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmColor = colorBitmap;
    info.hbmMask = maskBitmap;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(maskBitmap);
    return icon;
}

}  // namespace

HICON IconFromIcoFile(std::span<const std::byte> file, int cx, int cy) {
    if (file.size() < 6 || Read(file, 0, 2) != 0 || Read(file, 2, 2) != 1) return nullptr;
    const std::size_t count = Read(file, 4, 2);
    // The whole directory must fit, 6 bytes of header and 16 per entry, before any entry is read.
    if (count == 0 || 6 + 16 * count > file.size()) return nullptr;
    if (cx <= 0) cx = GetSystemMetrics(SM_CXICON);
    if (cy <= 0) cy = GetSystemMetrics(SM_CYICON);
    if (cx <= 0) cx = 32;
    if (cy <= 0) cy = 32;

    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        Entry e;
        e.width = static_cast<int>(Read(file, at, 1));
        e.height = static_cast<int>(Read(file, at + 1, 1));
        // The size fields are single bytes, so 256 is stored as 0.
        if (e.width == 0) e.width = 256;
        if (e.height == 0) e.height = 256;
        e.bits = static_cast<int>(Read(file, at + 6, 2));
        e.size = Read(file, at + 8, 4);
        e.offset = Read(file, at + 12, 4);
        // Testing the offset first keeps the subtraction from wrapping below zero.
        if (e.offset > file.size() || e.size > file.size() - e.offset) continue;
        if (e.size >= 8 && std::memcmp(file.data() + e.offset, "\x89PNG", 4) == 0) continue;
        entries.push_back(e);
    }
    // Nearest in size, then the most colours.
    const Entry* best = nullptr;
    long bestScore = std::numeric_limits<long>::max();
    for (const Entry& e : entries) {
        // One pixel of size difference costs 1000 and depth is subtracted. For a 32 × 32 request,
        // 32 × 32 at 8 bits scores -8, at 32 bits -32, and 48 × 48 at 32 bits 31968. The lowest
        // score wins, and the first entry wins a tie.
        long score = 1000L * (std::labs(e.width - cx) + std::labs(e.height - cy)) - e.bits;
        if (score < bestScore) {
            bestScore = score;
            best = &e;
        }
    }
    if (best == nullptr) return nullptr;
    std::optional<Picture> picture = DecodeBmp(file.subspan(best->offset, best->size));
    if (!picture) return nullptr;
    return MakeIcon(*picture);
}

HICON LoadResourceIcon(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    auto module = reinterpret_cast<HMODULE>(instance);
    HRSRC found = FindResourceW(module, name, RT_GROUP_ICON);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = LockResource(loaded);
    const DWORD size = SizeofResource(module, found);
    // The resource bytes stay the module's; the icon is made from copies, so nothing is released
    // here.
    if (data == nullptr || size == 0) return nullptr;
    return IconFromIcoFile(std::span<const std::byte>(static_cast<const std::byte*>(data), size),
                           cx, cy);
}

}  // namespace platform
