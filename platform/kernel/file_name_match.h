#pragma once

#include <string_view>

namespace platform {

// File names on the phone compare without regard to case, as its file system does:
// "\WINDOWS\startup" and "\Windows\Startup" are one folder. The folding is the one
// lstrcmpiW uses (Latin, Greek, Cyrillic, full-width Latin); Chinese has no case.
char16_t FoldFileNameChar(char16_t c);
bool FileNamesEqual(std::u16string_view a, std::u16string_view b);

// `*` matches any run of characters, `?` exactly one, both without regard to case;
// "*.*" matches every name, with or without a dot, as on the phone.
bool FileNameMatches(std::u16string_view pattern, std::u16string_view name);

}  // namespace platform
