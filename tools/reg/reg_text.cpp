#include "tools/reg/reg_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "platform/kernel/utf_convert.h"
#include "platform/registry/registry_text.h"
#include "winreg.h"

namespace regtool {

namespace {

struct TypeSpelling {
    const char* name;
    std::uint32_t type;
};

// The names must stay in upper case, since ParseTypeName folds just the typed side. TypeName reads
// the same table, so one new entry serves both directions.
constexpr TypeSpelling kTypes[] = {
    {"REG_NONE", REG_NONE},           {"REG_SZ", REG_SZ},
    {"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_BINARY", REG_BINARY},
    {"REG_DWORD", REG_DWORD},         {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
    {"REG_LINK", REG_LINK},           {"REG_MULTI_SZ", REG_MULTI_SZ},
};

// Reads pairs of bytes, low byte first. The halved size drops an odd last byte: five bytes give
// two units.
std::u16string Units(const std::vector<std::uint8_t>& data) {
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return units;
}

std::string Hex(const std::vector<std::uint8_t>& data) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : data) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes decimal digits, or hex digits after 0x, with no sign or spaces. A bare 0x is too short to
// count as a prefix and fails as decimal at the x.
bool ParseNumber(std::string_view text, std::uint32_t* value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    std::uint64_t number = 0;
    for (const char c : text) {
        const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return false;
        number = number * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked after each digit, so number is below 2^32 before the next multiplication and the
        // 64-bit result cannot wrap, however long the text is.
        if (number > 0xFFFFFFFFu) return false;
    }
    *value = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace

bool DecodeUtf8(std::string_view text, std::u16string* out) {
    // As the registry keeps names: one exported with half a surrogate pair imports again.
    auto units = platform::Utf8ToUtf16(text, platform::LoneSurrogates::Keep);
    if (!units) return false;
    *out = std::move(*units);
    return true;
}

const char* ValueNameProblem(std::u16string_view name) {
    if (name.size() > 16383) return "a value name is longer than 16383 characters";
    if (name.find_first_of(u"\r\n") != std::u16string_view::npos) {
        return "a value name may not hold a line break";
    }
    return nullptr;
}

const char* KeyNameProblem(std::u16string_view path) {
    if (path.find_first_of(u"\r\n") != std::u16string_view::npos) {
        return "a key name may not hold a line break";
    }
    return nullptr;
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line.push_back(c);
        }
    }
    return line;
}

// Missing bytes count as zero and bytes after the fourth are ignored, so a caller that cares about
// the length checks it first, as DisplayData does.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& data) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i) {
        number |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    }
    return number;
}

std::vector<std::uint8_t> StringBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::string TypeName(std::uint32_t type) {
    for (const TypeSpelling& spelling : kTypes) {
        if (spelling.type == type) return spelling.name;
    }
    // The longest result, REG_0x with eight digits, takes 15 bytes with its terminator.
    // ParseTypeName does not read this form back.
    char text[32];
    std::snprintf(text, sizeof text, "REG_0x%X", type);
    return text;
}

bool ParseTypeName(std::string_view name, std::uint32_t* type) {
    for (const TypeSpelling& spelling : kTypes) {
        const std::string_view known = spelling.name;
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                return a == std::toupper(static_cast<unsigned char>(b));
            })) {
            *type = spelling.type;
            return true;
        }
    }
    return false;
}

std::string DisplayData(const platform::RegistryValue& value) {
    switch (value.type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            std::u16string text = Units(value.data);
            text = text.substr(0, text.find(u'\0'));
            return platform::regtext::ToUtf8(text);
        }
        case REG_MULTI_SZ: {
            std::u16string units = Units(value.data);
            while (!units.empty() && units.back() == u'\0') units.pop_back();
            // Items are shown separated by the two characters \0, as they are typed.
            std::string text;
            std::size_t start = 0;
            // The round with i == units.size() closes the last item, which has no NUL behind it
            // any more. For the units a, NUL, b, round 1 appends a, and round 3 appends \0 and b.
            for (std::size_t i = 0; i <= units.size(); ++i) {
                if (i < units.size() && units[i] != u'\0') continue;
                if (start > 0) text += "\\0";
                text += platform::regtext::ToUtf8(units.substr(start, i - start));
                start = i + 1;
            }
            return text;
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
            if (value.data.size() == 4) {
                std::uint32_t number = ReadLe32(value.data);
                // A big-endian 12 is stored as 00 00 00 0C, which ReadLe32 gives as 0x0C000000;
                // the swap turns it into 0xc.
                if (value.type == REG_DWORD_BIG_ENDIAN) number = __builtin_bswap32(number);
                char text[16];
                std::snprintf(text, sizeof text, "0x%x", number);
                return text;
            }
            return Hex(value.data);
        default:
            return Hex(value.data);
    }
}

bool ParseData(std::uint32_t type, std::string_view text, std::vector<std::uint8_t>* data,
               std::string* error) {
    // Cleared first, since the DWORD and hex branches append. When the hex branch fails it may
    // leave some bytes behind, so the data is of no use after a false result.
    data->clear();
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_LINK: {
            std::u16string units;
            if (!DecodeUtf8(text, &units)) {
                *error = "the data is not valid UTF-8";
                return false;
            }
            *data = StringBytes(units);
            return true;
        }
        case REG_MULTI_SZ: {
            std::u16string units;
            if (!DecodeUtf8(text, &units)) {
                *error = "the data is not valid UTF-8";
                return false;
            }
            // Items are separated by the two characters \0.
            std::u16string joined;
            for (std::size_t i = 0; i < units.size(); ++i) {
                if (units[i] == u'\\' && i + 1 < units.size() && units[i + 1] == u'0') {
                    joined.push_back(u'\0');
                    ++i;
                } else {
                    joined.push_back(units[i]);
                }
            }
            // This NUL ends the last item, and StringBytes adds the one that ends the list: a\0b
            // becomes a, NUL, b, NUL, NUL, ten bytes in all. Empty text gets the final NUL alone,
            // two bytes.
            if (!joined.empty()) joined.push_back(u'\0');
            *data = StringBytes(joined);
            return true;
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN: {
            std::uint32_t number = 0;
            if (!ParseNumber(text, &number)) {
                *error = "the data is not a number from 0 to 4294967295 (or 0x0 to 0xffffffff)";
                return false;
            }
            for (int i = 0; i < 4; ++i) {
                // 12 becomes 0C 00 00 00 for REG_DWORD and 00 00 00 0C for the big-endian type,
                // whose first shift is 24.
                const int shift = type == REG_DWORD ? 8 * i : 8 * (3 - i);
                data->push_back(static_cast<std::uint8_t>(number >> shift));
            }
            return true;
        }
        default: {
            // An even length keeps the read of text[i + 1] below in range. Empty text passes and
            // gives a value with no bytes.
            if (text.size() % 2 != 0) {
                *error = "binary data needs two hex digits a byte";
                return false;
            }
            for (std::size_t i = 0; i < text.size(); i += 2) {
                const int high = HexDigit(text[i]);
                const int low = HexDigit(text[i + 1]);
                if (high < 0 || low < 0) {
                    *error = "binary data needs two hex digits a byte";
                    return false;
                }
                data->push_back(static_cast<std::uint8_t>(high * 16 + low));
            }
            return true;
        }
    }
}

}  // namespace regtool
