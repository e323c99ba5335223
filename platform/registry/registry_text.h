#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/utf_convert.h"

namespace platform::regtext {

// Key and value names live in the database as UTF-8. A name is any sequence of UTF-16 code
// units, unpaired surrogates included, so they are carried through as three-byte sequences
// (as WTF-8 does) and come back unchanged, where the rest of the platform replaces them.
inline std::string ToUtf8(std::u16string_view text) {
    return platform::ToUtf8(text, LoneSurrogates::Keep);
}
// Malformed bytes read as U+FFFD.
inline std::u16string FromUtf8(std::string_view text) {
    return platform::ToUtf16(text, LoneSurrogates::Keep);
}

// The form in which two names compare equal regardless of case: every code unit mapped to
// its upper case, letters beyond ASCII included ("é" and "É", "д" and "Д" are one name).
std::u16string Fold(std::u16string_view name);
// Fold followed by ToUtf8: the key under which a name is looked up.
std::string FoldToUtf8(std::u16string_view name);

}  // namespace platform::regtext
