#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform {

// The phone's file system is the folder fs/ of the device directory. A phone path
// ("\Windows\Profiles.exe", or "Windows\Profiles.exe" relative to the root folder, with
// `\` or `/` between names) names a file under fs/, its names matched without regard to
// case; the names on disk keep their case. Nothing outside fs/ can be named: `..` above
// the root, a path of MAX_PATH characters or more, an embedded NUL, a name with a
// character the phone refuses (such as the colon of "C:\"), and symbolic links, which
// the phone does not have, all name nothing.
struct PhonePathLookup {
    // 0 when the path names something; otherwise ERROR_FILE_NOT_FOUND (only the last
    // name is missing: `host` then says where it would be), ERROR_PATH_NOT_FOUND,
    // ERROR_INVALID_NAME or ERROR_FILENAME_EXCED_RANGE.
    DWORD error = 0;
    std::filesystem::path host;
    bool isDirectory = false;
    bool isRoot = false;
};

PhonePathLookup LookUpPhonePath(std::u16string_view phonePath);

// The host path of an existing file or folder.
std::optional<std::filesystem::path> ResolvePhonePath(std::u16string_view phonePath);
// For create and copy targets: the host path of the last name in an existing folder,
// whether that name exists or not (an existing one in its case on disk). Not the root,
// and not a name that a link or a device holds on the host.
std::optional<std::filesystem::path> ResolveNewPhonePath(std::u16string_view phonePath);
// The phone path of a host path under fs/ ("\Windows\Startup"), or nullopt.
std::optional<std::u16string> PhonePathOf(const std::filesystem::path& hostPath);

// The phone's name for a folder entry on the host, or nullopt when the phone cannot see
// it: not UTF-8, a character the phone refuses, or a temporary file of ours.
std::optional<std::u16string> PhoneNameOfHostEntry(std::string_view hostName);
// True for a name the phone accepts as one component of a path (wildcards excluded).
bool IsValidPhoneName(std::u16string_view name);

// Temporary files written beside their target before they take its place.
inline constexpr std::string_view kHostTempPrefix = ".orlivan-tmp-";

}  // namespace platform
