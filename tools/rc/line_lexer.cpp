#include "tools/rc/line_lexer.h"

#include <cstdint>

namespace rc {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::u16string> DecodeUtf8(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t length = 0;
        std::uint32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1Fu;
            length = 2;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu;
            length = 3;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07u;
            length = 4;
            min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (byte & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::vector<Token> TokenizeLine(std::string_view line, const SourcePos& pos) {
    if (!DecodeUtf8(line)) throw RcError(pos, "the line is not valid UTF-8");
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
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
                        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                            throw RcError(pos, "\\u cannot name NUL or a surrogate");
                        }
                        raw += EncodeUtf8(std::u16string(1, static_cast<char16_t>(cp)));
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
            token.text = *DecodeUtf8(raw);
            tokens.push_back(std::move(token));
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') ++i;
        Token token;
        token.word = std::string(line.substr(start, i - start));
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace rc
