#include "platform/kernel/utf_convert.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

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

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The code point at `text[i]`, advancing `i`; an unpaired surrogate comes as itself.
char32_t ReadUtf16(std::u16string_view text, std::size_t& i) {
    const char32_t unit = text[i++];
    if (IsHigh(unit) && i < text.size() && IsLow(text[i])) {
        const char32_t low = text[i++];
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    return unit;
}

// False when the text held an unpaired surrogate (which `lone` replaced or kept).
bool EncodeUtf8(std::u16string_view text, LoneSurrogates lone, std::string& out) {
    out.reserve(text.size());
    bool clean = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = ReadUtf16(text, i);
        if (IsSurrogate(cp)) {
            clean = false;
            if (lone == LoneSurrogates::Replace) cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return clean;
}

struct Sequence {
    char32_t cp = kReplacement;
    std::size_t length = 1;  // of the sequence, or of its maximal ill-formed part
    bool ok = false;
};

Sequence ReadUtf8(std::string_view text, std::size_t i, LoneSurrogates lone) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1, true};
    // The length the lead byte announces and the range its first continuation byte must
    // fall in, which rules out overlong forms, surrogates (unless kept) and values past
    // U+10FFFF.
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
        if (lead == 0xED && lone == LoneSurrogates::Replace) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t used = 1; used < length; ++used) {
        if (i + used >= text.size()) return {kReplacement, used, false};
        const auto byte = static_cast<unsigned char>(text[i + used]);
        const bool inRange = used == 1 ? (byte >= low && byte <= high) : (byte & 0xC0) == 0x80;
        if (!inRange) return {kReplacement, used, false};
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    return {cp, length, true};
}

// False when the text was malformed somewhere.
bool DecodeUtf8(std::string_view text, LoneSurrogates lone, std::u16string& out) {
    out.reserve(text.size());
    bool clean = true;
    bool afterHigh = false;  // the last sequence was an encoded high surrogate
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = ReadUtf8(text, i, lone);
        // Kept surrogates that pair up should have been one four-byte sequence.
        if (!sequence.ok || (afterHigh && IsLow(sequence.cp))) clean = false;
        afterHigh = sequence.ok && IsHigh(sequence.cp);
        AppendUtf16(out, sequence.cp);
        i += sequence.length;
    }
    return clean;
}

}  // namespace

std::string ToUtf8(std::u16string_view text, LoneSurrogates lone) {
    std::string out;
    EncodeUtf8(text, lone, out);
    return out;
}

std::u16string ToUtf16(std::string_view text, LoneSurrogates lone) {
    std::u16string out;
    DecodeUtf8(text, lone, out);
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    if (!EncodeUtf8(text, LoneSurrogates::Replace, out)) return std::nullopt;
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, LoneSurrogates lone) {
    std::u16string out;
    if (!DecodeUtf8(text, lone, out)) return std::nullopt;
    return out;
}

char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
    const char32_t cp = ReadUtf16(text, i);
    return IsSurrogate(cp) ? kReplacement : cp;
}

}  // namespace platform
