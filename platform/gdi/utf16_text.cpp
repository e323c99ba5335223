/*
 * Decodes UTF-16 one code point at a time and builds the UTF-8 conversion on top of that, so both
 * treat unpaired surrogates alike.
 */
#include "platform/gdi/utf16_text.h"

namespace platform {

// The caller must keep i below text.size(), since the first unit is read unchecked.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
    char16_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
            char32_t low = text[i++];
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
        }
        // Only the high surrogate is consumed, so the unit after it is still decoded on its own.
        return 0xFFFD;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return 0xFFFD;
    return c;
}

std::string Utf16ToUtf8Lossy(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
