// Shortcuts and the shell's folders.
#include <sys/stat.h>

#include <algorithm>

#include "fileapi.h"
#include "platform/hardware/device_directory.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/shortcut_file.h"
#include "platform/shell/start_menu.h"
#include "platform/shell/startup_folder.h"
#include "shellapi.h"
#include "winbase.h"

namespace {

// Counted in UTF-16 units without the terminator; a target of exactly 1024 units is still
// accepted.
constexpr std::size_t kMaxTarget = 1024;

// Sets the last error and hands back FALSE, so a failing call can leave in one statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL SHCreateShortcut(LPWSTR szShortcut, LPWSTR szTarget) {
    if (szShortcut == nullptr || szTarget == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const std::u16string_view target(szTarget);
    if (target.empty() || target.size() > kMaxTarget) return Fail(ERROR_INVALID_PARAMETER);
    const platform::PhonePathLookup found = platform::LookUpPhonePath(szShortcut);
    if (found.error == 0) return Fail(ERROR_ALREADY_EXISTS);
    // Only a missing file lets the call go on; another lookup error, such as a missing folder,
    // reaches the caller unchanged.
    if (found.error != ERROR_FILE_NOT_FOUND) return Fail(found.error);
    const std::optional<std::filesystem::path> host = platform::ResolveNewPhonePath(szShortcut);
    if (!host) return Fail(ERROR_ACCESS_DENIED);
    // Made whole under its name or not at all, and never over a file that appeared since.
    if (platform::PublishFile(*host, platform::ShortcutFileText(target))) {
        // A true result from PublishFile means failure. lstat then tells a name taken in the
        // meantime from a refused write, and it does not follow links, so a dangling link also
        // counts as taken.
        struct stat st {};
        return Fail(::lstat(host->c_str(), &st) == 0 ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
    }
    platform::LogShortcutEvent("create", szShortcut, std::u16string(target));
    return TRUE;
}

// No buffer length is passed, so `lpszPath` must have room for the folder's path and its
// terminator. It is written only on success.
BOOL SHGetSpecialFolderPath(HWND, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
    if (lpszPath == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string folder;
    switch (nFolder) {
        case CSIDL_STARTUP:
            folder = platform::kStartupFolder;
            break;
        case CSIDL_STARTMENU:
            folder = platform::kStartMenuFolder;
            break;
        case CSIDL_WINDOWS:
            folder = platform::kWindowsFolder;
            break;
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    const platform::PhonePathLookup found = platform::LookUpPhonePath(folder);
    // A plain file in the folder's place is an error even with `fCreate`.
    if (found.error == 0 && !found.isDirectory) return Fail(ERROR_PATH_NOT_FOUND);
    if (found.error != 0) {
        if (!fCreate) return Fail(found.error);
        // The Windows folder first, should the phone have lost it.
        CreateDirectoryW(std::u16string(platform::kWindowsFolder).c_str(), nullptr);
        // ERROR_ALREADY_EXISTS counts as success: for CSIDL_WINDOWS the call above may just have
        // made this very folder.
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    std::copy(folder.begin(), folder.end(), lpszPath);
    lpszPath[folder.size()] = 0;
    return TRUE;
}
