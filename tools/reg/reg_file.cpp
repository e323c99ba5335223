#include "tools/reg/reg_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/kernel/utf_convert.h"
#include "platform/registry/registry_text.h"
#include "tools/reg/reg_text.h"
#include "tools/reg/reg_tree_walk.h"
#include "winreg.h"

namespace regtool {

namespace {

constexpr std::size_t kHexLineWidth = 76;

// Writes what LineReader::QuotedString reads back: C:\a becomes "C:\\a". Escaping byte by byte is
// sound because every byte of a multi-byte UTF-8 character is 0x80 or above, so none can equal a
// backslash or a quote.
std::string Quote(std::u16string_view text) {
    std::string quoted = "\"";
    for (const char c : platform::regtext::ToUtf8(text)) {
        if (c == '\\' || c == '"') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// Parse splits the file at \n before it looks at quotes, and no escape for a line break exists, so
// text with one cannot be written as a quoted string.
bool HasLineBreak(std::u16string_view text) {
    return text.find(u'\n') != std::u16string_view::npos ||
           text.find(u'\r') != std::u16string_view::npos;
}

// The text of a REG_SZ whose bytes a quoted string gives back: whole UTF-16 units, no NUL but
// an optional last one, valid UTF-16, no line break.
bool PlainString(const std::vector<std::uint8_t>& data, std::u16string* text) {
    // When this returns false, FormatValue writes the raw bytes as hex(1): instead, so nothing in
    // the data is lost.
    if (data.size() % 2 != 0) return false;
    text->clear();
    for (std::size_t i = 0; i < data.size(); i += 2) {
        // The low byte comes first: 41 00 gives U+0041.
        text->push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    // Only one NUL is dropped. Data ending in two keeps the second, which fails the next test and
    // sends the value to the hex form.
    if (!text->empty() && text->back() == u'\0') text->pop_back();
    if (text->find(u'\0') != std::u16string::npos || HasLineBreak(*text)) return false;
    return platform::Utf16ToUtf8(*text).has_value();
}

// Appends the bytes as "01,02,..." and folds long lists with a backslash, a line break and two
// blanks, which Parse joins again. The line must already hold the name and prefix, since the first
// row's width counts from its length.
void AppendHex(const std::vector<std::uint8_t>& data, std::string* line) {
    std::size_t column = line->size();
    for (std::size_t i = 0; i < data.size(); ++i) {
        char piece[4];
        std::snprintf(piece, sizeof piece, "%02x", data[i]);
        *line += piece;
        column += 2;
        // Stops before the comma, because ParseHexBytes rejects a list that ends in one.
        if (i + 1 == data.size()) break;
        *line += ',';
        ++column;
        // Tested after a whole "xx," piece, so a row may run slightly over. After a prefix of 8
        // characters the first row takes 23 bytes (8 + 23 * 3 = 77), and later rows, starting at
        // column 2, take 25.
        if (column >= kHexLineWidth) {
            *line += "\\\n  ";
            column = 2;
        }
    }
}

platform::RegistryError ExportKey(platform::RegistryStore& store, const RegKeyPath& path,
                                  platform::RegistryKeyId id, std::string* text,
                                  std::string* problem) {
    if (KeyNameProblem(path.path) != nullptr) {
        *problem = path.ToString();
        return platform::RegistryError::InvalidName;
    }
    text->append("[").append(path.ToString()).append("]\n");
    std::vector<platform::RegistryValue> values;
    const platform::RegistryError error = store.ListValues(id, &values);
    if (error != platform::RegistryError::None) return error;
    for (const platform::RegistryValue& value : values) {
        std::string line;
        if (!RegFile::FormatValue(value, &line)) {
            *problem = path.ToString() + "\\" + platform::regtext::ToUtf8(value.name);
            return platform::RegistryError::InvalidName;
        }
        *text += line + "\n";
    }
    *text += "\n";
    return platform::RegistryError::None;
}

// Reading lines -------------------------------------------------------------------------

class LineReader {
public:
    // Holds a view, so the line must outlive the reader. pos_ never passes the end of the line,
    // which keeps the substr calls in range.
    explicit LineReader(std::string_view line) : line_(line) {}
    bool AtEnd() const { return pos_ >= line_.size(); }
    char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
    bool Take(char c) {
        // Peek gives NUL at the end of the line, so the AtEnd test keeps Take('\0') from moving
        // past it.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    bool TakeWord(std::string_view word) {
        // Near the end substr returns fewer characters than the word has, which simply compares
        // unequal. On a mismatch the position stays put, so the caller can try another word.
        if (line_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    void SkipBlanks() {
        while (!AtEnd() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    std::string_view Rest() const { return line_.substr(std::min(pos_, line_.size())); }

    // A quoted string after its opening quote, with \\ and \" unescaped.
    bool QuotedString(std::string* text, const char** error) {
        text->clear();
        while (!AtEnd()) {
            const char c = line_[pos_++];
            // Leaves the position just after the closing quote; the caller decides what may
            // follow.
            if (c == '"') return true;
            if (c == '\\') {
                const char next = Peek();
                if (next != '\\' && next != '"') {
                    *error = "a string may escape only \\\\ and \\\"";
                    return false;
                }
                ++pos_;
                text->push_back(next);
            } else {
                text->push_back(c);
            }
        }
        *error = "a string has no closing quote";
        return false;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// Returns -1 for anything that is not a hex digit; callers test the sign before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads pairs of hex digits separated by commas, with blanks allowed around each pair: "1a, 2B"
// gives 1A 2B. Blank text is a valid value of no bytes, while "1a," and "1" fail. After a failure
// data may hold the bytes read so far.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>* data) {
    data->clear();
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    blanks();
    if (i == text.size()) return true;
    while (true) {
        blanks();
        if (i + 2 > text.size()) return false;
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        data->push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
        blanks();
        if (i == text.size()) return true;
        if (text[i] != ',') return false;
        ++i;
    }
}

// The key that value lines currently belong to. root and path mean something only while open is
// true, which it is not before the first [key] line or after a [-key] line.
struct Section {
    bool open = false;
    platform::RegistryKeyId root = 0;
    std::u16string path;
};

// Also drops \r, so files with CRLF line ends parse the same, and a continuation backslash is
// found even with blanks after it.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// A file saved as UTF-16 (as the desktop editor does) is read as well. False for one that
// ends in half a character: *text then holds the whole characters before it.
bool ToUtf8Text(std::string_view bytes, std::string* text) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        *text = platform::regtext::ToUtf8(units);
        return bytes.size() % 2 == 0;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    *text = std::string(bytes);
    return true;
}

bool ParseValueLine(std::string_view logical, const Section& section,
                    platform::RegistryBatch* batch, const char** error) {
    LineReader reader(logical);
    std::string name;
    if (reader.Take('@')) {
        name.clear();
    } else if (reader.Take('"')) {
        if (!reader.QuotedString(&name, error)) return false;
    }
    std::u16string name16;
    if (!DecodeUtf8(name, &name16)) {
        *error = "the line is not valid UTF-8";
        return false;
    }
    // Export must be able to write back whatever import takes.
    if (const char* problem = ValueNameProblem(name16)) {
        *error = problem;
        return false;
    }
    reader.SkipBlanks();
    if (!reader.Take('=')) {
        *error = "expected = after the value name";
        return false;
    }
    reader.SkipBlanks();
    if (!section.open) {
        *error = "a value outside a [key] section";
        return false;
    }
    platform::RegistryValue value;
    value.name = name16;
    if (reader.Take('-')) {
        if (!TrimRight(reader.Rest()).empty()) {
            *error = "unexpected text after =-";
            return false;
        }
        batch->DeleteValue(section.root, section.path, name16);
        return true;
    }
    if (reader.Take('"')) {
        std::string text;
        if (!reader.QuotedString(&text, error)) return false;
        if (!TrimRight(reader.Rest()).empty()) {
            *error = "unexpected text after the string";
            return false;
        }
        std::u16string text16;
        if (!DecodeUtf8(text, &text16)) {
            *error = "the line is not valid UTF-8";
            return false;
        }
        value.type = REG_SZ;
        value.data = StringBytes(text16);
    } else if (reader.TakeWord("dword:")) {
        const std::string_view digits = TrimRight(reader.Rest());
        bool ok = digits.size() == 8;
        std::uint32_t number = 0;
        for (const char c : digits) {
            const int digit = HexDigit(c);
            ok = ok && digit >= 0;
            number = (number << 4) | static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
        }
        if (!ok) {
            *error = "dword value is not eight hex digits";
            return false;
        }
        value.type = REG_DWORD;
        value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16),
                      static_cast<std::uint8_t>(number >> 24)};
    } else if (reader.TakeWord("hex")) {
        value.type = REG_BINARY;
        if (reader.Take('(')) {
            std::uint32_t type = 0;
            int digits = 0;
            while (HexDigit(reader.Peek()) >= 0 && digits < 8) {
                type = (type << 4) | static_cast<std::uint32_t>(HexDigit(reader.Peek()));
                reader.Take(reader.Peek());
                ++digits;
            }
            if (digits == 0 || !reader.Take(')')) {
                *error = "hex(TYPE) needs the type as a hex number";
                return false;
            }
            value.type = type;
        }
        if (!reader.Take(':')) {
            *error = "expected : after hex";
            return false;
        }
        if (!ParseHexBytes(reader.Rest(), &value.data)) {
            *error = "hex value is not a list of two-digit hex bytes";
            return false;
        }
    } else {
        *error = "a value must be \"text\", dword:, hex: or -";
        return false;
    }
    batch->SetValue(section.root, section.path, std::move(value));
    return true;
}

}  // namespace

// Picks the most readable form that Parse turns back into the same type, and falls back to hex. A
// DWORD whose data is not four bytes long therefore comes out as hex(4):. Returns false only for a
// name with a line break, as names have no hex form. The line gets no final line break.
bool RegFile::FormatValue(const platform::RegistryValue& value, std::string* line) {
    if (HasLineBreak(value.name)) return false;
    *line = value.name.empty() ? "@" : Quote(value.name);
    *line += "=";
    std::u16string text;
    if (value.type == REG_SZ && PlainString(value.data, &text)) {
        *line += Quote(text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char digits[16];
        // Padded to eight digits because ParseValueLine accepts no other length.
        std::snprintf(digits, sizeof digits, "dword:%08x", ReadLe32(value.data));
        *line += digits;
    } else {
        if (value.type == REG_BINARY) {
            *line += "hex:";
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
            *line += prefix;
        }
        AppendHex(value.data, line);
    }
    return true;
}

platform::RegistryError RegFile::Export(platform::RegistryStore& store, const RegKeyPath& key,
                                        std::string* text, std::string* problem) {
    RegKeyPath stored;
    platform::RegistryKeyId id = 0;
    const platform::RegistryError error = ResolveKey(store, key, &stored, &id);
    if (error != platform::RegistryError::None) return error;
    *text = std::string(kHeader) + "\n\n";
    return WalkTree(store, id, stored, [&](platform::RegistryKeyId at, const RegKeyPath& atPath) {
        return ExportKey(store, atPath, at, text, problem);
    });
}

bool RegFile::Parse(std::string_view bytes, platform::RegistryBatch* batch, int* line,
                    std::string* error) {
    std::string text;
    *line = 0;
    if (!ToUtf8Text(bytes, &text)) {
        // On its last line, the one cut short.
        *line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        *error = "the UTF-16 file ends in half a character";
        return false;
    }
    // Split into lines, then join a line ending in a backslash with the next one.
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    bool header = false;
    Section section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        *line = static_cast<int>(i + 1);
        std::string logical(TrimRight(lines[i]));
        while (!logical.empty() && logical.back() == '\\' && logical.front() != '[' &&
               i + 1 < lines.size()) {
            logical.pop_back();
            logical += TrimLeft(TrimRight(lines[++i]));
        }
        std::u16string check;
        if (!DecodeUtf8(logical, &check)) {
            *error = "the line is not valid UTF-8";
            return false;
        }
        const std::string_view content = TrimLeft(logical);
        if (!header) {
            if (content.empty()) continue;
            if (content != kHeader) {
                *error = "the first line must be \"" + std::string(kHeader) + "\"";
                return false;
            }
            header = true;
            continue;
        }
        if (content.empty() || content.front() == ';') continue;
        if (content.front() == '[') {
            if (content.back() != ']') {
                *error = "a [key] line must end with ]";
                return false;
            }
            std::string_view inner = content.substr(1, content.size() - 2);
            const bool remove = !inner.empty() && inner.front() == '-';
            if (remove) inner.remove_prefix(1);
            RegKeyPath key;
            if (const char* problem = RegKeyPath::Parse(inner, &key)) {
                *error = problem;
                return false;
            }
            const platform::RegistryKeyId root = platform::RegistryStore::RootId(key.root);
            if (remove) {
                if (key.path.empty()) {
                    *error = "a root key cannot be deleted";
                    return false;
                }
                batch->DeleteKey(root, key.path);
                section = Section{};
            } else {
                // A key no file could name again is not made (one to remove may be named).
                if (const char* problem = KeyNameProblem(key.path)) {
                    *error = problem;
                    return false;
                }
                batch->CreateKey(root, key.path);
                section = Section{true, root, key.path};
            }
            continue;
        }
        if (content.front() == '"' || content.front() == '@') {
            const char* problem = nullptr;
            if (!ParseValueLine(content, section, batch, &problem)) {
                *error = problem;
                return false;
            }
            continue;
        }
        *error = "expected a [key] line or a \"name\"=value line";
        return false;
    }
    if (!header) {
        *line = 1;
        *error = "the first line must be \"" + std::string(kHeader) + "\"";
        return false;
    }
    return true;
}

}  // namespace regtool
