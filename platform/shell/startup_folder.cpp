/*
 * Starts files and shortcuts through ShellExecuteEx. RunStartupFolder walks the Startup folder and
 * gives shortcuts to StartShortcutFile, which reads the file, parses its target and starts it;
 * other files go straight to Start. A failure yields false and is not counted, and the walk goes
 * on with the next file.
 */
#include "platform/shell/startup_folder.h"

#include "platform/kernel/phone_path.h"
#include "platform/kernel/shortcut_file.h"
#include "platform/shell/shell_folder.h"
#include "shellapi.h"
#include "winbase.h"

namespace platform {

namespace {

// The result points into the caller's text, which must outlive it.
std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

bool NamesAFile(std::u16string_view path) {
    const PhonePathLookup found = LookUpPhonePath(path);
    return found.error == 0 && !found.isDirectory;
}

// The structure borrows the strings' buffers, so both must live until ShellExecuteEx returns.
// Empty arguments are passed as null.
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

// Turns `"\Apps\My Game.exe" -x` into the path `\Apps\My Game.exe` and the arguments `-x`. Blank
// text, an unclosed quote or an empty path gives nullopt.
std::optional<ShortcutTarget> ParseShortcut(std::string_view contents) {
    const std::optional<std::u16string> text = ShortcutFileTarget(contents);
    if (!text) return std::nullopt;
    const std::u16string_view line = Trim(*text);
    if (line.empty()) return std::nullopt;
    ShortcutTarget target;
    if (line.front() == u'"') {
        const std::size_t close = line.find(u'"', 1);
        if (close == std::u16string_view::npos) return std::nullopt;
        target.path = line.substr(1, close - 1);
        target.arguments = Trim(line.substr(close + 1));
    } else {
        const std::size_t blank = line.find(u' ');
        // Asking for the whole line first keeps an unquoted path with blanks in one piece: `\My
        // Game.exe` stays whole if that file exists, else it splits into `\My` and `Game.exe`.
        // Only a space splits, not a tab.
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
    int started = 0;
    for (const auto& [name, host] : ShellFolderFiles(kStartupFolder)) {
        // ShellExecuteEx is given the phone's path, while StartShortcutFile below reads through
        // the host path.
        const std::u16string phonePath = std::u16string(kStartupFolder) + u"\\" + name;
        if (!IsShortcutName(name)) {
            started += Start(phonePath, u"") ? 1 : 0;
            continue;
        }
        started += StartShortcutFile(host) ? 1 : 0;
    }
    return started;
}

bool StartShortcutFile(const std::filesystem::path& host) {
    const std::optional<std::string> contents = ReadShortcutFile(host);
    const std::optional<ShortcutTarget> target = contents ? ParseShortcut(*contents) : std::nullopt;
    return target && Start(target->path, target->arguments);
}

}  // namespace platform
