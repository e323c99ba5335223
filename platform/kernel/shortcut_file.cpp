/*
 * Turns a shortcut's target into the text of its file and back, and logs shortcut events. Reading
 * takes two steps: ReadShortcutFile fetches the raw bytes, then ShortcutFileTarget decodes them
 * and cuts out the target. The cut is made after decoding because the count is in UTF-16 units,
 * not in bytes of the file.
 */
#include "platform/kernel/shortcut_file.h"

#include <fstream>

#include "platform/hardware/event_log.h"
#include "platform/kernel/file_name_match.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

// After FF FE the bytes are little-endian pairs, and an odd last byte is dropped: FF FE 41 00 42
// gives "A". Otherwise a UTF-8 mark is removed, or it would hide the count's first digit.
std::u16string Decode(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return text;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return ToUtf16(bytes);
}

}  // namespace

bool IsShortcutName(std::u16string_view name) {
    return name.size() > 4 && FileNamesEqual(name.substr(name.size() - 4), u".lnk");
}

std::string ShortcutFileText(std::u16string_view target) {
    return std::to_string(target.size()) + "#" + ToUtf8(target);
}

std::optional<std::u16string> ShortcutFileTarget(std::string_view contents) {
    std::u16string text = Decode(contents);
    const std::size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos) text.resize(end);
    std::u16string_view line = text;
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    // Digits without a '#' right after them belong to the target: "12ab" stays whole.
    if (digits < line.size() && line[digits] == u'#') {
        std::size_t count = 0;
        // Stopping once the count passes the line's length keeps a long run of digits from
        // overflowing it.
        for (std::size_t i = 0; i < digits && count <= line.size(); ++i)
            count = count * 10 + static_cast<std::size_t>(line[i] - u'0');
        line.remove_prefix(digits + 1);
        // "3#abcd" gives "abc" and "9#abcd" gives "abcd".
        if (digits > 0 && count < line.size()) line = line.substr(0, count);
    }
    if (line.empty()) return std::nullopt;
    return std::u16string(line);
}

std::optional<std::string> ReadShortcutFile(const std::filesystem::path& host) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return std::nullopt;
    // The one byte above the limit tells a file that is too large from one of exactly the limit.
    std::string contents(kMaxShortcutFileSize + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    if (contents.size() > kMaxShortcutFileSize) return std::nullopt;
    return contents;
}

void LogShortcutEvent(std::string_view action, std::u16string_view path,
                      const std::optional<std::u16string>& target) {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    fields["path"] = ToUtf8(path);
    fields["target"] = target ? nlohmann::ordered_json(ToUtf8(*target)) : nullptr;
    LogEvent("shortcut", fields);
}

}  // namespace platform
