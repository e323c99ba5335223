#pragma once

#include <string>
#include <string_view>

namespace platform::regtext {

// Key and value names live in the database as UTF-8. A name is any sequence of UTF-16 code
// units, unpaired surrogates included, so they are carried through as three-byte sequences
// (as WTF-8 does) and come back unchanged.
std::string ToUtf8(std::u16string_view text);
// Malformed bytes read as U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The form in which two names compare equal regardless of case: every code unit mapped to
// its upper case, letters beyond ASCII included ("é" and "É", "д" and "Д" are one name).
std::u16string Fold(std::u16string_view name);
// Fold followed by ToUtf8, in one pass: the key under which a name is looked up.
std::string FoldToUtf8(std::u16string_view name);

}  // namespace platform::regtext
