/*
 * Turns C headers of "#define NAME number" lines into a map from name to value and position, and
 * looks that map up in both directions. ReadFile loads a file whole and hands it to ReadText,
 * which cuts it into lines, takes words off the front of each and passes the number to
 * ParseInteger. Successive reads add to the same map, so a name repeated in a second header is
 * refused like one repeated in the same header. Lookups see only what has been read before them.
 */
#include "tools/rc/id_table.h"

#include <fstream>
#include <iterator>

namespace rc {

namespace {

// '\r' counts as blank, so lines ending in CRLF read the same as lines ending in LF.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The next blank-separated word of text, which loses it.
std::string_view NextWord(std::string_view& text) {
    // With nothing but blanks left, the word comes back empty rather than failing; callers see a
    // missing name as ''.
    text = Trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool IsName(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
    for (char ch : word) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::optional<long long> ParseInteger(const std::string& word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && word[i] == '-') {
        negative = true;
        ++i;
    }
    int base = 10;
    // The size test wants at least one digit after the prefix. A bare "0x" therefore stays in base
    // 10 and fails at the 'x'.
    if (word.size() > i + 2 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= word.size()) return std::nullopt;
    long long value = 0;
    for (; i < word.size(); ++i) {
        const char ch = word[i];
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow long long. The limit applies before the sign, which lets -0xFFFFFFFF
        // through.
        if (value > 0xFFFFFFFFLL) return std::nullopt;
    }
    return negative ? -value : value;
}

void IdTable::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RcError({path.string(), 0}, "cannot read the ids header");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadText(path.string(), text);
}

void IdTable::ReadText(const std::string& fileName, std::string_view text) {
    int number = 0;
    std::size_t start = 0;
    // "<=" gives the text after the last '\n' its turn, even when empty; setting start to size + 1
    // then ends the loop.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        const SourcePos pos{fileName, ++number};

        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        line = Trimmed(line);
        if (line.empty() || line == "#pragma once") continue;
        const std::string_view directive = NextWord(line);
        if (directive != "#define") {
            throw RcError(pos,
                          "an ids header holds only \"#define NAME number\" lines, \"#pragma "
                          "once\" and // comments, not '" +
                              std::string(directive) + "'");
        }
        const std::string name(NextWord(line));
        if (!IsName(name)) throw RcError(pos, "#define needs a name, not '" + name + "'");
        const std::string written(Trimmed(line));
        std::string_view value = written;
        // One pair of parentheses is taken off: "(100)" gives 100, while "((100))" leaves "(100)",
        // which ParseInteger refuses.
        if (value.size() >= 2 && value.front() == '(' && value.back() == ')')
            value = Trimmed(value.substr(1, value.size() - 2));
        const std::optional<long long> parsed = ParseInteger(std::string(value));
        if (!parsed) {
            throw RcError(pos, name + " must be a plain number here, not '" + written +
                                   "': the resource compiler reads no expressions");
        }
        // emplace leaves an existing entry alone, so on a duplicate `it` still holds the first
        // definition's position for the message.
        const auto [it, added] = ids_.emplace(name, Id{*parsed, pos});
        if (!added) {
            throw RcError(pos, name + " is defined twice; first at " + it->second.pos.ToString());
        }
    }
}

const IdTable::Id* IdTable::Find(const std::string& name) const {
    const auto it = ids_.find(name);
    return it == ids_.end() ? nullptr : &it->second;
}

const std::string* IdTable::NameOf(std::string_view prefix, long long value) const {
    // A walk over the whole map, since several names may share a value; the prefix picks the
    // wanted family, and an empty prefix accepts any name.
    for (const auto& [name, id] : ids_) {
        if (id.value == value && name.compare(0, prefix.size(), prefix) == 0) return &name;
    }
    return nullptr;
}

}  // namespace rc
