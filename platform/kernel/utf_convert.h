#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Conversions at the host boundary: the phone speaks UTF-16, the host's file names,
// configuration and logs are UTF-8. Both refuse malformed input (an unpaired surrogate,
// an invalid or overlong UTF-8 sequence) instead of guessing.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

}  // namespace platform
