// The loader functions of the phone over ModuleRegistry.
#include <algorithm>
#include <string>

#include "libloaderapi.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/utf_convert.h"
#include "winbase.h"

using platform::ModuleRegistry;

// The last error is written on failure only; a successful load leaves the caller's earlier value.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
    if (lpLibFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto result = ModuleRegistry::Instance().Load(lpLibFileName);
    if (result.module == nullptr) SetLastError(result.error);
    return result.module;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (!ModuleRegistry::Instance().Free(hLibModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
    // A number in place of a name pointer must be caught before it is read as text; exports are
    // found by name only.
    if (lpProcName == nullptr || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const auto name = platform::Utf16ToUtf8(lpProcName);
    if (!name || name->empty()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    DWORD error = 0;
    FARPROC proc = ModuleRegistry::Instance().Lookup(hModule, *name, error);
    if (proc == nullptr) SetLastError(error);
    return proc;
}

// Takes no reference, so a loaded library's handle stays good only until its last FreeLibrary.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    if (lpModuleName == nullptr) return platform::ProgramInstance();
    HMODULE module = ModuleRegistry::Instance().Find(lpModuleName);
    if (module == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    const auto path = ModuleRegistry::Instance().FileNameOf(hModule);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One place is kept for the terminator, and nSize is not 0 here, so the subtraction cannot
    // wrap. With nSize 4 and a path of 10 characters, 3 are copied, the null goes to index 3, and
    // 3 is returned with ERROR_INSUFFICIENT_BUFFER set.
    const std::size_t copied = std::min<std::size_t>(path->size(), nSize - 1);
    std::copy_n(path->begin(), copied, lpFilename);
    lpFilename[copied] = 0;
    if (copied < path->size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<DWORD>(copied);
}
