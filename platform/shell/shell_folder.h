#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The files of one of the shell's folders (the Startup folder, the Start menu), as the shell
// shows and starts them: in the order of their names, compared as the phone compares file
// names; folders and what the phone cannot name are left out.
struct ShellFolderFile {
    std::u16string name;
    std::filesystem::path host;
};
std::vector<ShellFolderFile> ShellFolderFiles(std::u16string_view phoneFolder);

}  // namespace platform
