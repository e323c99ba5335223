#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the phone starts when it boots: everything in \Windows\Startup, in the order of
// the names. A shortcut (.lnk) starts its target with the target's arguments; any other
// file is started as it is (a program file of the phone, or nothing).
inline constexpr std::u16string_view kStartupFolder = u"\\Windows\\Startup";

// A shortcut's file: one line "N#TARGET", TARGET being N characters long (a longer N takes
// the whole line; the count and '#' may be left out). TARGET is a path, or a path in double
// quotes followed by its arguments; an unquoted path followed by words is split at its first
// blank unless the whole line names a file. UTF-8 (a byte-order mark is skipped) or UTF-16
// with its byte-order mark.
struct ShortcutTarget {
    std::u16string path;
    std::u16string arguments;
    bool operator==(const ShortcutTarget&) const = default;
};
std::optional<ShortcutTarget> ParseShortcut(std::string_view contents);

// Starts what the Startup folder holds through ShellExecuteEx; returns how many started.
int RunStartupFolder();

}  // namespace platform
