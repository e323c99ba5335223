#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the phone starts when it boots: everything in \Windows\Startup, in the order of
// the names. A shortcut (.lnk) starts its target with the target's arguments; any other
// file is started as it is (a program file of the phone, or nothing).
inline constexpr std::u16string_view kStartupFolder = u"\\Windows\\Startup";

// A shortcut's file (shortcut_file.h): TARGET is a path, or a path in double quotes followed
// by its arguments; an unquoted path followed by words is split at its first blank unless
// the whole line names a file.
struct ShortcutTarget {
    std::u16string path;
    std::u16string arguments;
    bool operator==(const ShortcutTarget&) const = default;
};
std::optional<ShortcutTarget> ParseShortcut(std::string_view contents);

// Starts what the Startup folder holds through ShellExecuteEx; returns how many started.
int RunStartupFolder();
// Starts the target of the shortcut file at `host` with its arguments; false when the file
// is no shortcut (empty, too large, no target) or its target cannot be started.
bool StartShortcutFile(const std::filesystem::path& host);

}  // namespace platform
