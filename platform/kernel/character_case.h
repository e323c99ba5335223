#pragma once

namespace platform {

// Simple one-to-one case mapping of a UTF-16 unit for the scripts a phone user types:
// ASCII, Latin-1, Latin Extended-A, Latin Extended Additional, Greek, Cyrillic and
// full-width Latin. Units without a mapping, and every other script, are returned unchanged.
char16_t ToUpperCase(char16_t ch);
char16_t ToLowerCase(char16_t ch);

}  // namespace platform
