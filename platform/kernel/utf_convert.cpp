#include "platform/kernel/utf_convert.h"

#include "platform/kernel/text_encoding.h"

namespace platform {

// The lenient conversions put U+FFFD for what is malformed; a text is well formed
// exactly when it survives the way there and back unchanged.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out = ToUtf8(text);
    if (ToUtf16(out) != text) return std::nullopt;
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out = ToUtf16(text);
    if (ToUtf8(out) != text) return std::nullopt;
    return out;
}

}  // namespace platform
