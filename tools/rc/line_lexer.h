#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/rc/rc_error.h"

namespace rc {

// One line of a resource file split into its tokens: words (runs of anything but blanks and
// quotes) and quoted texts. "//" at the start of a word begins a comment.
struct Token {
    enum class Kind { kWord, kString };
    Kind kind = Kind::kWord;
    std::string word;     // a word as written (UTF-8)
    std::u16string text;  // a quoted text, escapes resolved
};

// Escapes in quoted texts: \\ \" \n \t \r and \uXXXX; any other backslash is an error, so
// that a path written with single backslashes cannot silently lose one.
std::vector<Token> TokenizeLine(std::string_view line, const SourcePos& pos);

}  // namespace rc
