#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 and UTF-8: the phone speaks UTF-16, the host's file names, configuration, logs and
// JSON are UTF-8. One set of conversions for the platform and the tools (a library of its
// own, orlivan_utf, that the resource compiler links without the platform).
//
// What is malformed: in UTF-16 an unpaired surrogate; in UTF-8 a stray, overlong or
// truncated sequence, an encoded surrogate or a value above U+10FFFF. The lenient
// conversions put one U+FFFD for each unpaired surrogate and each maximal ill-formed part
// of UTF-8, so nothing stops them; the strict ones refuse such text instead of guessing.

// What becomes of an unpaired surrogate. Replace is Unicode. Keep carries it through as its
// three-byte form (WTF-8) and back, so that any sequence of UTF-16 units survives the way
// there and back: the registry needs that, since a key or value name is any such sequence
// (a program may well name a value with half a pair) and must come back as it was stored.
enum class LoneSurrogates { Replace, Keep };

std::string ToUtf8(std::u16string_view text, LoneSurrogates lone = LoneSurrogates::Replace);
std::u16string ToUtf16(std::string_view text, LoneSurrogates lone = LoneSurrogates::Replace);

// Nullopt where the lenient conversion would put a U+FFFD. With Keep, encoded unpaired
// surrogates are accepted, but not an encoded pair (a pair is one four-byte sequence).
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToUtf16(std::string_view text,
                                          LoneSurrogates lone = LoneSurrogates::Replace);

// The code point that starts at `text[i]`, advancing `i` past it. An unpaired surrogate
// reads as U+FFFD, so that drawing and measuring never stop at malformed text.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);

}  // namespace platform
