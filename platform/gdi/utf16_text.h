#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code point that starts at `text[i]`, advancing `i` past it. An unpaired surrogate
// reads as U+FFFD, so drawing never stops at malformed text.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);

// UTF-8 for the host (font names); malformed UTF-16 is replaced, not refused.
std::string Utf16ToUtf8Lossy(std::u16string_view text);

}  // namespace platform
