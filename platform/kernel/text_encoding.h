#pragma once

#include <string>
#include <string_view>

namespace platform {

// Conversions at the boundary to the host, which speaks UTF-8 (file names, JSON, logs).
// A malformed sequence (a lone surrogate; in UTF-8 a stray, overlong or truncated
// sequence, an encoded surrogate or a value above U+10FFFF) becomes one U+FFFD per
// maximal ill-formed part, so nothing stops a conversion.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

}  // namespace platform
