#include "platform/registry/registry_text.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace platform::regtext {

namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The C.UTF-8 locale carries the full Unicode case mappings; it ships with the C library.
// Without it only ASCII letters fold.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char16_t Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (IsHigh(c) || IsLow(c)) return c;
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0)) return c;
    const wint_t upper = towupper_l(static_cast<wint_t>(c), locale);
    // A letter whose upper case lies outside the basic plane keeps its own form.
    return upper < 0x10000 ? static_cast<char16_t>(upper) : c;
}

template <class Map>
std::string EncodeUtf8(std::u16string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = map(text[i]);
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            const std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) +
                                     (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    return EncodeUtf8(text, [](char16_t c) { return c; });
}

std::string FoldToUtf8(std::u16string_view name) { return EncodeUtf8(name, Upper); }

std::u16string Fold(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out) c = Upper(c);
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    while (i < text.size()) {
        const std::uint8_t b0 = byte(i);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        std::size_t need = 0;
        std::uint32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            need = 1;
            cp = b0 & 0x1Fu;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            need = 2;
            cp = b0 & 0x0Fu;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            need = 3;
            cp = b0 & 0x07u;
            min = 0x10000;
        }
        if (need > 0) {
            bool ok = true;
            for (std::size_t k = 1; ok && k <= need; ++k) {
                if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
                    ok = false;
                } else {
                    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
                }
            }
            if (ok && cp >= min && cp <= 0x10FFFF) {
                length = need + 1;
            } else {
                cp = 0xFFFD;
            }
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

}  // namespace platform::regtext
