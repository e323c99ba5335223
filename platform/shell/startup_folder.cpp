/*
 * Starts the regular files of the Startup folder one after another and reads shortcut files.
 * RunStartupFolder lists the folder, sorts the names, then hands each file to Start, either
 * directly or, for a shortcut, by way of ReadSmallFile and ParseShortcut. The listing is complete
 * before the first start, so a started program that changes the folder does not disturb the walk.
 * A file that cannot be read, parsed or started is passed over and the rest still run.
 */
#include "platform/shell/startup_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/kernel/file_name_match.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/utf_convert.h"
#include "shellapi.h"
#include "winbase.h"

namespace platform {

namespace {

constexpr std::size_t kMaxShortcutSize = 4096;

// UTF-16 is read low byte first, and an odd byte at the end is dropped. The casts to unsigned char
// matter where char is signed: a byte such as 0xE9 would otherwise extend to a negative int and
// spoil the high half.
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

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

bool NamesAFile(std::u16string_view path) {
    const PhonePathLookup found = LookUpPhonePath(path);
    return found.error == 0 && !found.isDirectory;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Asks for one byte more than the limit, which tells a file of exactly 4096 bytes (accepted)
    // from a longer one (refused) without asking for its size.
    std::string contents(kMaxShortcutSize + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    if (contents.size() > kMaxShortcutSize) return std::nullopt;
    return contents;
}

// A name that is only ".lnk" does not count; the length test also keeps the start of `substr` in
// range.
bool IsShortcut(std::u16string_view name) {
    return name.size() > 4 && FileNamesEqual(name.substr(name.size() - 4), u".lnk");
}

// `info` borrows the pointers of both strings, which live until the call returns. Empty arguments
// are passed as null.
bool Start(const std::u16string& path, const std::u16string& arguments) {
    SHELLEXECUTEINFOW info;
    info.cbSize = sizeof info;
    info.lpVerb = u"Open";
    info.lpFile = path.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.lpDirectory = u"\\";
    info.nShow = SW_SHOW;
    return ShellExecuteEx(&info) != FALSE;
}

}  // namespace

std::optional<ShortcutTarget> ParseShortcut(std::string_view contents) {
    std::u16string text = Decode(contents);
    const std::size_t end = text.find_first_of(u"\r\n");
    // Only the first line counts. `line` is a view into `text`, so `text` must not change from
    // here on.
    if (end != std::u16string::npos) text.resize(end);
    std::u16string_view line = text;
    // The character count before '#'.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    // Digits without a '#' right after them belong to the target: "2day.exe" stays whole.
    if (digits < line.size() && line[digits] == u'#') {
        std::size_t count = 0;
        // Stops as soon as the count passes the line's length, so a long run of digits cannot
        // overflow. Such a count takes the whole line anyway.
        for (std::size_t i = 0; i < digits && count <= line.size(); ++i)
            count = count * 10 + static_cast<std::size_t>(line[i] - u'0');
        line.remove_prefix(digits + 1);
        // "8#\abc.exe /q" leaves "\abc.exe", since what follows the counted characters is dropped.
        // A '#' with no digits before it sets no limit.
        if (digits > 0 && count < line.size()) line = line.substr(0, count);
    }
    line = Trim(line);
    if (line.empty()) return std::nullopt;
    ShortcutTarget target;
    if (line.front() == u'"') {
        // `"\a b.exe" -x` gives the path `\a b.exe` and the arguments `-x`. A missing closing
        // quote fails here, an empty pair of quotes at the path check below.
        const std::size_t close = line.find(u'"', 1);
        if (close == std::u16string_view::npos) return std::nullopt;
        target.path = line.substr(1, close - 1);
        target.arguments = Trim(line.substr(close + 1));
    } else {
        const std::size_t blank = line.find(u' ');
        // "\My App.exe" is kept whole if that file exists; otherwise it becomes the path "\My"
        // with the argument "App.exe".
        if (blank == std::u16string_view::npos || NamesAFile(line)) {
            target.path = line;
        } else {
            target.path = line.substr(0, blank);
            target.arguments = Trim(line.substr(blank + 1));
        }
    }
    if (target.path.empty()) return std::nullopt;
    return target;
}

int RunStartupFolder() {
    const std::optional<std::filesystem::path> folder = ResolvePhonePath(kStartupFolder);
    if (!folder) return 0;
    std::vector<std::pair<std::u16string, std::filesystem::path>> entries;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
        const std::optional<std::u16string> name =
            PhoneNameOfHostEntry(entry.path().filename().string());
        // Leaves out subfolders and host entries that have no phone name.
        if (!name || !entry.is_regular_file(ec)) continue;
        entries.emplace_back(*name, entry.path());
    }
    // A directory_iterator promises no order, so the names are sorted here, compared character by
    // character after folding.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
            [](char16_t x, char16_t y) { return FoldFileNameChar(x) < FoldFileNameChar(y); });
    });
    int started = 0;
    for (const auto& [name, host] : entries) {
        const std::u16string phonePath = std::u16string(kStartupFolder) + u"\\" + name;
        if (!IsShortcut(name)) {
            started += Start(phonePath, u"") ? 1 : 0;
            continue;
        }
        const std::optional<std::string> contents = ReadSmallFile(host);
        const std::optional<ShortcutTarget> target =
            contents ? ParseShortcut(*contents) : std::nullopt;
        if (target) started += Start(target->path, target->arguments) ? 1 : 0;
    }
    return started;
}

}  // namespace platform
