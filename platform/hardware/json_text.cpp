#include "platform/hardware/json_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Whether `text` is well-formed UTF-8: every sequence one of the byte patterns of the
// Unicode standard (no overlong forms, no surrogates, nothing past U+10FFFF).
bool WellFormedUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    auto in = [](unsigned char c, unsigned char lo, unsigned char hi) {
        return c >= lo && c <= hi;
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        const auto left = end - p;
        if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !in(p[1], 0x80, 0xBF)) return false;
            p += 2;
        } else if (in(c, 0xE0, 0xEF)) {
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF)) return false;
            p += 3;
        } else if (in(c, 0xF0, 0xF4)) {
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF) || !in(p[3], 0x80, 0xBF))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

template <class Number>
void AppendNumber(std::string& out, Number n) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    // Most strings are printable ASCII: copied whole.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c)
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();
    const bool plainAscii = std::all_of(
        text.begin(), text.end(), [](char c) { return kPlain[static_cast<unsigned char>(c)]; });
    if (plainAscii) {
        out.reserve(out.size() + text.size() + 2);
        out += '"';
        out += text;
        out += '"';
        return;
    }
    if (!WellFormedUtf8(text)) {
        // The replacements of broken sequences are the library's own.
        out += Dumped(Json(std::string(text)));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

void AppendJsonText(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            // The members in their order, read from the container itself.
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                AppendJsonString(out, key);
                out += ':';
                AppendJsonText(out, member);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                AppendJsonText(out, element);
            }
            out += ']';
            return;
        }
        case Json::value_t::string:
            AppendJsonString(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::number_integer:
            AppendNumber(out, value.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            AppendNumber(out, value.get<std::uint64_t>());
            return;
        default:
            // Floating point, binary: rare in the log, written by the library.
            out += Dumped(value);
            return;
    }
}

}  // namespace platform
