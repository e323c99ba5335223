/*
 * Converts between UTF-16 and UTF-8 in both directions without ever refusing input. Each direction
 * decodes one code point at a time, checks it, and hands it or U+FFFD to the append helper of the
 * other encoding. The helpers don't validate, so the two loops must pass them only code points up
 * to U+10FFFF that are not surrogates.
 */
#include "platform/kernel/text_encoding.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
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

// Above U+FFFF the 20 bits left after subtracting 0x10000 are split in two halves of ten: U+1F600
// leaves 0xF600, giving D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            // Skips the low half, which the loop would otherwise read again as a lone surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length the lead byte announces and the range its first continuation byte
        // must fall in, which rules out overlong forms, surrogates and values past U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Stray continuation bytes, C0, C1 and F5 to FF can't start a sequence; each one is
            // replaced alone.
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t used = 1;
        bool complete = true;
        for (; used < length; ++used) {
            if (i + used >= text.size()) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i + used]);
            const bool inRange = used == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
            if (!inRange) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (byte & 0x3Fu);
        }
        AppendUtf16(out, complete ? cp : kReplacement);
        // A byte that broke the sequence isn't counted in used, so it is read again as a lead. E2
        // 82 41 stops with used at 2 and gives one U+FFFD, then the letter A.
        i += used;
    }
    return out;
}

}  // namespace platform
