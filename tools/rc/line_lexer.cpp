/*
 * Splits one line into words and quoted texts in a single scan from left to right, and throws
 * RcError with the caller's position when the line is malformed. The whole line is checked as
 * UTF-8 first, so the scan can go byte by byte: its delimiters are ASCII and cannot occur inside a
 * longer character. A quoted text is collected as UTF-8 with its escapes resolved and turned into
 * UTF-16 once its closing quote is found.
 */
#include "tools/rc/line_lexer.h"

#include <cstdint>

#include "platform/kernel/utf_convert.h"

namespace rc {

namespace {

// The carriage return counts as a blank so that a line ending in CR LF leaves no stray character
// on its last word.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<Token> TokenizeLine(std::string_view line, const SourcePos& pos) {
    if (!platform::Utf8ToUtf16(line)) throw RcError(pos, "the line is not valid UTF-8");
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Tested only between tokens, so a quoted text or the middle of a word, such as a//b,
        // keeps its slashes.
        if (line.substr(i, 2) == "//") break;
        if (line[i] == '"') {
            ++i;
            std::string raw;  // UTF-8 with escapes resolved, decoded at the end
            bool closed = false;
            while (i < line.size()) {
                const char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch != '\\') {
                    raw.push_back(ch);
                    continue;
                }
                // A backslash as the last character leaves `closed` false, so the line ends in the
                // closing-quote error below.
                if (i >= line.size()) break;
                const char escape = line[i++];
                switch (escape) {
                    case '\\':
                        raw.push_back('\\');
                        break;
                    case '"':
                        raw.push_back('"');
                        break;
                    case 'n':
                        raw.push_back('\n');
                        break;
                    case 't':
                        raw.push_back('\t');
                        break;
                    case 'r':
                        raw.push_back('\r');
                        break;
                    case 'u': {
                        std::uint32_t cp = 0;
                        for (int k = 0; k < 4; ++k) {
                            const int v = i < line.size() ? HexValue(line[i]) : -1;
                            if (v < 0) throw RcError(pos, "\\u needs four hexadecimal digits");
                            cp = cp * 16 + static_cast<std::uint32_t>(v);
                            ++i;
                        }
                        // A lone surrogate has no UTF-8 form and would break the decoding of
                        // `raw`. Characters above U+FFFF are written directly in the line.
                        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                            throw RcError(pos, "\\u cannot name NUL or a surrogate");
                        }
                        raw += platform::ToUtf8(std::u16string(1, static_cast<char16_t>(cp)));
                        break;
                    }
                    default: {
                        // Quote the whole character after the backslash, which may take
                        // several bytes.
                        std::string shown(1, escape);
                        while (i < line.size() &&
                               (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) {
                            shown.push_back(line[i++]);
                        }
                        throw RcError(pos, "unknown escape \\" + shown +
                                               " in a text; write \\\\ for a backslash");
                    }
                }
            }
            if (!closed) throw RcError(pos, "the text has no closing quote");
            Token token;
            token.kind = Token::Kind::kString;
            // Holds a value: the line was valid, and the escapes add whole characters only.
            token.text = *platform::Utf8ToUtf16(raw);
            tokens.push_back(std::move(token));
            continue;
        }
        // The character here is neither blank nor quote, so each round consumes at least one. A
        // quote ends the word, so text"OK" gives two tokens.
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') ++i;
        Token token;
        token.word = std::string(line.substr(start, i - start));
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace rc
