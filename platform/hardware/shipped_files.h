#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The files a new phone comes with besides its folders and the program's marker: the audio
// library in the program folder, the recordings in its Sound and ReSound folders, the
// system sounds in \Windows. The build lays them out as a copy of the phone's file tree.

// $ORLIVAN_PHONE_FILES when set, else phone-files/ beside the running executable (or, for
// an installed phone without it, ../share/orlivan/phone-files from its folder); an
// empty path when there is none.
std::filesystem::path ShippedFilesFolder();
// Makes ShippedFilesFolder give `folder` in this process (an empty path: no shipped files),
// or with nullopt look as above again. Not for use while devices are being opened.
void OverrideShippedFilesFolder(std::optional<std::filesystem::path> folder);
// Copies into `fs` (a phone's root folder) every file of the shipped tree that it lacks;
// files there already are kept. Without a shipped tree there is nothing to do. Safe for
// several processes at once. Returns a one-line error.
std::optional<std::string> InstallShippedFiles(const std::filesystem::path& fs);

}  // namespace platform
