#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A shortcut of the phone is a small file of one line, "N#TARGET", N being the length of
// TARGET in characters; TARGET is a path, or a path in double quotes followed by its
// arguments. The phone writes it in UTF-8; UTF-16 with its byte-order mark is read too.
inline constexpr std::size_t kMaxShortcutFileSize = 4096;

bool IsShortcutName(std::u16string_view name);
// The file's text for `target`.
std::string ShortcutFileText(std::u16string_view target);
// TARGET of a shortcut file's contents: its first line after the count (a longer count
// takes the whole line; the count and '#' may be left out). Nullopt for an empty target.
std::optional<std::u16string> ShortcutFileTarget(std::string_view contents);
// The contents of the shortcut file at `host`, nullopt when it cannot be read or is larger
// than any shortcut (kMaxShortcutFileSize).
std::optional<std::string> ReadShortcutFile(const std::filesystem::path& host);

// The `shortcut` event: "create" or "delete" of the shortcut at `path`, with its target
// (null when a deleted file held none).
void LogShortcutEvent(std::string_view action, std::u16string_view path,
                      const std::optional<std::u16string>& target);

}  // namespace platform
