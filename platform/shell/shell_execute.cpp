// ShellExecuteEx: the phone's program files start the program (on the screen, or again as
// another process) or one of the phone's own programs; nothing else on the phone can be
// started.
#include "platform/hardware/device_directory.h"
#include "platform/kernel/builtin_programs.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/program_launch.h"
#include "platform/shell/screen_program.h"
#include "shellapi.h"
#include "winbase.h"

namespace {

// The record's size on the phone, where pointers have 32 bits.
constexpr DWORD kPhoneRecordSize = 60;

// Shell error codes carried in hInstApp; a value above 32 means success.
constexpr ULONG_PTR kSeErrFileNotFound = 2;
constexpr ULONG_PTR kSeErrAccessDenied = 5;
constexpr ULONG_PTR kSeErrNoAssociation = 31;
constexpr ULONG_PTR kStarted = 42;

BOOL Fail(LPSHELLEXECUTEINFOW info, ULONG_PTR code, DWORD error) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(code);
    SetLastError(error);
    return FALSE;
}

// A relative file is looked up from the given folder, as the shell does; the root
// otherwise.
std::u16string FullPhonePath(LPCWSTR file, LPCWSTR directory) {
    std::u16string path(file);
    if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) return path;
    std::u16string folder = directory != nullptr ? directory : u"\\";
    if (folder.empty() || (folder.back() != u'\\' && folder.back() != u'/')) folder += u'\\';
    return folder + path;
}

}  // namespace

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOW lpExecInfo) {
    if (lpExecInfo == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((lpExecInfo->cbSize != kPhoneRecordSize &&
         lpExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) ||
        lpExecInfo->lpFile == nullptr || lpExecInfo->lpFile[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpExecInfo->hProcess = nullptr;
    const std::u16string phonePath = FullPhonePath(lpExecInfo->lpFile, lpExecInfo->lpDirectory);
    const platform::PhonePathLookup found = platform::LookUpPhonePath(phonePath);
    if (found.error != 0) return Fail(lpExecInfo, kSeErrFileNotFound, found.error);
    if (found.isDirectory) return Fail(lpExecInfo, kSeErrAccessDenied, ERROR_ACCESS_DENIED);
    const std::optional<std::string> name = platform::ExecutableMarkerName(found.host);
    if (!name) return Fail(lpExecInfo, kSeErrNoAssociation, ERROR_BAD_FORMAT);

    const std::u16string arguments =
        lpExecInfo->lpParameters != nullptr ? lpExecInfo->lpParameters : u"";
    bool started = false;
    if (*name == platform::kProgramMarkerName) {
        // On a phone whose screen runs no program yet (after a boot) the program comes up
        // there; otherwise it is another process of it.
        started = platform::ScreenProgram::Instance().Start(arguments) ||
                  platform::StartProgramProcess(phonePath, arguments).has_value();
    } else {
        started = platform::StartBuiltinProgram(*name, arguments);
    }
    if (!started) return Fail(lpExecInfo, kSeErrNoAssociation, ERROR_BAD_FORMAT);
    lpExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(kStarted);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
