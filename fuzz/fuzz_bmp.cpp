// The BMP decoder, on whole files (as LoadImage and SHLoadDIBitmap read them) and on packed
// bitmap resources. A picture it gives must be as large as it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/gdi/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    for (const auto& bitmap :
         {platform::BmpDecoder::DecodeFile(bytes), platform::BmpDecoder::DecodePacked(bytes)}) {
        if (bitmap == nullptr) continue;
        if (bitmap->width() <= 0 || bitmap->height() <= 0 ||
            bitmap->width() > platform::BmpDecoder::kMaxDimension ||
            bitmap->height() > platform::BmpDecoder::kMaxDimension) {
            std::abort();
        }
        // Every byte of the pixels is there (AddressSanitizer sees a short buffer).
        volatile std::uint8_t sum = 0;
        const std::uint8_t* bits = bitmap->bits();
        for (std::size_t i = 0; i < bitmap->sizeBytes(); i += 61) sum = sum + bits[i];
        if (bitmap->sizeBytes() > 0) sum = sum + bits[bitmap->sizeBytes() - 1];
    }
    return 0;
}
