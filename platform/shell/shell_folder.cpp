/*
 * Lists the regular files of a phone folder by resolving it to a host folder, turning host names
 * into phone names and sorting them; a folder that does not resolve gives an empty list.
 */
#include "platform/shell/shell_folder.h"

#include <algorithm>
#include <optional>

#include "platform/kernel/file_name_match.h"
#include "platform/kernel/phone_path.h"

namespace platform {

std::vector<ShellFolderFile> ShellFolderFiles(std::u16string_view phoneFolder) {
    std::vector<ShellFolderFile> files;
    const std::optional<std::filesystem::path> folder = ResolvePhonePath(phoneFolder);
    if (!folder) return files;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
        const std::optional<std::u16string> name =
            PhoneNameOfHostEntry(entry.path().filename().string());
        if (!name || !entry.is_regular_file(ec)) continue;
        files.push_back({*name, entry.path()});
    }
    // Folding serves the comparison alone; the names in the list keep their spelling.
    std::sort(files.begin(), files.end(), [](const ShellFolderFile& a, const ShellFolderFile& b) {
        return std::lexicographical_compare(
            a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
            [](char16_t x, char16_t y) { return FoldFileNameChar(x) < FoldFileNameChar(y); });
    });
    return files;
}

}  // namespace platform
