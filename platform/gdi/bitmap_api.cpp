// Bitmaps: creation, device-independent bitmaps, resources and BMP files.
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/gdi/bmp_decoder.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api_support.h"
#include "platform/kernel/phone_path.h"
#include "winres.h"

using namespace platform;

namespace {

// The default colour tables of 4- and 8-bit device bitmaps: the 16 standard colours,
// and a 6 × 6 × 6 colour cube followed by a grey ramp.
std::vector<std::uint32_t> DefaultPalette(int bpp) {
    // Stays empty for depths other than 4 and 8.
    std::vector<std::uint32_t> p;
    if (bpp == 4) {
        p = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
             0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    } else if (bpp == 8) {
        // Six levels per channel in steps of 51 reach exactly 255. The colour (r, g, b) lands at
        // index 36r + 6g + b, which fills 0 to 215.
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t g = 0; g < 6; ++g)
                for (std::uint32_t b = 0; b < 6; ++b)
                    p.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
        // The 40 entries left after the cube hold greys: i = 0 gives 0, i = 1 gives 6 and i = 39
        // gives 255.
        for (std::uint32_t i = 0; p.size() < 256; ++i) {
            std::uint32_t v = i * 255 / 39;
            p.push_back(v << 16 | v << 8 | v);
        }
    }
    return p;
}

// Largest BMP file read: a 4096 × 4096 picture of 32 bits and its headers.
constexpr std::uintmax_t kMaxBmpFileBytes = 4096ull * 4096ull * 4ull + 4096ull;

}  // namespace

namespace platform {

// The bitmap keeps the form the decoder gives it, unlike LoadBitmapFromPackedDib, which converts
// to a device bitmap.
HBITMAP LoadBmpFile(std::span<const std::byte> file) {
    return AddHandle<HBITMAP>(BmpDecoder::DecodeFile(file));
}

HBITMAP LoadBmpFile(const std::filesystem::path& hostPath) {
    // With an error code the file system calls report failure without throwing, so a missing or
    // unreadable path simply gives null.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(hostPath, ec)) return nullptr;
    auto size = std::filesystem::file_size(hostPath, ec);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxBmpFileBytes) return nullptr;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::byte> data(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A read that comes up short, for instance because the file shrank after its size was taken,
    // sets the fail state and is refused.
    if (!in) return nullptr;
    return LoadBmpFile(std::span<const std::byte>(data));
}

// Decodes first, then copies into a device bitmap, so the result does not depend on the packed
// bytes. One-bit pictures stay monochrome and all others become 32-bit. The 1-bit conversion goes
// by colour, not by index: if entry 0 of the table is white, pixels with index 0 come out as 1.
HBITMAP LoadBitmapFromPackedDib(std::span<const std::byte> packed) {
    auto dib = BmpDecoder::DecodePacked(packed);
    if (!dib) return nullptr;
    auto ddb = dib->bitsPerPixel() == 1 ? dib->Converted(1, Bitmap::Kind::Ddb)
                                        : dib->Converted(32, Bitmap::Kind::Ddb);
    return AddHandle<HBITMAP>(ddb);
}

}  // namespace platform

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    auto dc = DcFrom(hdc);
    if (!dc || cx < 0 || cy < 0) return nullptr;
    // A zero width or height still yields a valid handle, to a 1 × 1 monochrome bitmap. Negative
    // sizes were refused above.
    if (cx == 0 || cy == 0) return AddHandle<HBITMAP>(Bitmap::Create(1, 1, 1, Bitmap::Kind::Ddb));
    // A memory context is compatible with the bitmap in it: monochrome until another is
    // selected, as on the phone.
    int bpp = dc->bitsPerPixel() == 1 ? 1 : 32;
    return AddHandle<HBITMAP>(Bitmap::Create(cx, cy, bpp, Bitmap::Kind::Ddb));
}

// Size and depth are checked by Bitmap::Create. Only 4 and 8 bits need a default colour table
// here, because Create supplies the one for 1 bit itself.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nPlanes != 1) return nullptr;
    int bpp = static_cast<int>(nBitCount);
    auto bitmap =
        Bitmap::Create(nWidth, nHeight, bpp, Bitmap::Kind::Ddb, true,
                       bpp == 4 || bpp == 8 ? DefaultPalette(bpp) : std::vector<std::uint32_t>{});
    if (!bitmap) return nullptr;
    // The caller's rows must be aligned to 16 bits and run top-down, and the buffer must hold all
    // of them: a 20 × 10 bitmap at 1 bit takes 4 bytes per row, so 40 bytes are read.
    if (lpBits != nullptr) std::memcpy(bitmap->bits(), lpBits, bitmap->sizeBytes());
    return AddHandle<HBITMAP>(bitmap);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD) {
    // Cleared before any check, so a failed call leaves the caller with null and not a stale
    // pointer.
    if (ppvBits != nullptr) *ppvBits = nullptr;
    // Pixels always live in the bitmap's own storage; a request to place them in a file mapping is
    // refused.
    if (pbmi == nullptr || hSection != nullptr) return nullptr;
    if (hdc != nullptr && !DcFrom(hdc)) return nullptr;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    // The lower bound on the height is checked here because it is negated further down, and
    // negating the smallest integer would overflow. The upper bounds are left to Bitmap::Create.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biHeight < -Bitmap::kMaxDimension)
        return nullptr;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    // Colour table or masks are read starting biSize bytes into the structure, so larger headers
    // are stepped over.
    const auto* table = reinterpret_cast<const std::uint8_t*>(pbmi) + h.biSize;
    std::vector<std::uint32_t> palette;
    std::uint32_t masks[3] = {0, 0, 0};
    if (h.biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32) return nullptr;
        std::memcpy(masks, table, sizeof masks);
    } else if (h.biCompression != BI_RGB) {
        return nullptr;
    }
    if (bpp >= 1 && bpp <= 8) {
        std::size_t entries = std::size_t{1} << bpp;
        // A smaller colour count limits how much of the caller's table is read; Create fills the
        // remaining entries with black. A count above the full table is ignored.
        if (h.biClrUsed != 0 && h.biClrUsed < entries) entries = h.biClrUsed;
        // In this mode the table holds palette indices, not colours, so a default table takes its
        // place.
        if (usage == DIB_PAL_COLORS) {
            palette =
                bpp == 1 ? std::vector<std::uint32_t>{0x000000, 0xFFFFFF} : DefaultPalette(bpp);
        } else {
            for (std::size_t i = 0; i < entries; ++i) {
                const std::uint8_t* q = table + 4 * i;
                // Table entries are stored as blue, green, red and an unused byte: 10 20 30 00
                // (hex) becomes 0x302010.
                palette.push_back(static_cast<std::uint32_t>(q[2]) << 16 |
                                  static_cast<std::uint32_t>(q[1]) << 8 | q[0]);
            }
        }
    }
    bool topDown = h.biHeight < 0;
    auto bitmap = Bitmap::Create(h.biWidth, topDown ? -h.biHeight : h.biHeight, bpp,
                                 Bitmap::Kind::Dib, topDown, std::move(palette), masks);
    if (!bitmap) return nullptr;
    // The pointer leads straight into the bitmap's storage, which is not resized after creation.
    // It stays good only as long as the bitmap exists.
    if (ppvBits != nullptr) *ppvBits = bitmap->bits();
    return AddHandle<HBITMAP>(bitmap);
}

// Works in two modes: without a buffer it fills in the header and returns the height, with one it
// copies scan lines and returns how many. A caller can thus ask first, allocate biSizeImage bytes
// and call again. Zero means failure.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
              UINT) {
    auto bitmap = ObjectFrom<Bitmap>(hbm);
    if (!DcFrom(hdc) || !bitmap || lpbmi == nullptr) return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (lpvBits == nullptr) {
        // Describe the bitmap.
        h.biWidth = bitmap->width();
        h.biHeight = bitmap->height();
        h.biPlanes = 1;
        // A depth the caller has already set is kept, and the image size below is computed for it:
        // a width of 10 at 24 bits gives 32 bytes per row.
        if (h.biBitCount == 0) h.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage =
            static_cast<DWORD>((static_cast<std::size_t>(bitmap->width()) * h.biBitCount + 31) /
                               32 * 4 * static_cast<std::size_t>(bitmap->height()));
        return bitmap->height();
    }
    int bpp = h.biBitCount;
    // Pixels can be widened to 24 or 32 bits or copied at their own depth; other conversions and a
    // differing width are refused.
    if (h.biWidth != bitmap->width() || (bpp != 24 && bpp != 32 && bpp != bitmap->bitsPerPixel()))
        return 0;
    if (h.biCompression != BI_RGB) return 0;
    bool topDown = h.biHeight < 0;
    int height = bitmap->height();
    if (start >= static_cast<UINT>(height)) return 0;
    // Lines past the end are cut off: with height 100, start 90 and 20 lines requested, 10 are
    // copied. The check above keeps the subtraction from wrapping.
    int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(height) - start));
    std::size_t stride =
        (static_cast<std::size_t>(bitmap->width()) * static_cast<unsigned>(bpp) + 31) / 32 * 4;
    Canvas from = bitmap->canvas();
    auto* out = static_cast<std::uint8_t*>(lpvBits);
    const std::uint32_t noMasks[3] = {0, 0, 0};
    for (int k = 0; k < lines; ++k) {
        // Scan line `start + k` counts from the bottom for bottom-up requests.
        int line = static_cast<int>(start) + k;
        int y = topDown ? line : height - 1 - line;
        // A one-row view over the k-th output line. Output lines follow each other from the start
        // of the buffer whatever start is, so its stride can be 0.
        Canvas row(out + static_cast<std::size_t>(k) * stride, 0, bitmap->width(), 1, bpp,
                   bitmap->palette().empty() ? nullptr : bitmap->palette().data(),
                   static_cast<int>(bitmap->palette().size()), noMasks, false);
        for (int x = 0; x < bitmap->width(); ++x) {
            std::uint32_t v = from.Get(x, y);
            // Up to 16 bits both depths are equal, so the stored value is copied as it is. At 24
            // and 32 bits it is turned into a colour first.
            row.Put(x, 0, bpp <= 16 ? v : from.ToXrgb(v));
        }
    }
    // At these depths the source has the same depth, so its table fits the copied indices. The
    // caller must leave room behind the header for the whole table, 4 * 256 bytes at 8 bits.
    if (bpp <= 8) {
        auto* colors = reinterpret_cast<std::uint8_t*>(lpbmi) + h.biSize;
        for (std::size_t i = 0; i < bitmap->palette().size(); ++i) {
            std::uint32_t p = bitmap->palette()[i];
            colors[4 * i] = static_cast<std::uint8_t>(p);
            colors[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
            colors[4 * i + 2] = static_cast<std::uint8_t>(p >> 16);
            colors[4 * i + 3] = 0;
        }
    }
    return lines;
}

// A bitmap resource has no file header, so it goes to the packed decoder. The resulting device
// bitmap holds its own pixels, and the caller must delete it.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    auto module = reinterpret_cast<HMODULE>(hInstance);
    HRSRC found = FindResourceW(module, lpBitmapName, RT_BITMAP);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, found);
    if (data == nullptr || size == 0) return nullptr;
    return LoadBitmapFromPackedDib(
        std::span<const std::byte>(static_cast<const std::byte*>(data), size));
}

HBITMAP SHLoadDIBitmap(LPCWSTR szFileName) {
    if (szFileName == nullptr) return nullptr;
    // The name is a path on the phone and has to be mapped to a host path before the file can be
    // opened; one that cannot be mapped gives null.
    auto host = ResolvePhonePath(std::u16string_view(szFileName));
    if (!host) return nullptr;
    return LoadBmpFile(*host);
}
