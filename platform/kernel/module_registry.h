#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform {

// An export of a built-in module by name; null when the module has none of that name.
using BuiltinExportLookup = FARPROC (*)(std::string_view exportName);

// The program's own instance: what the host passes to WinMain and what resources are
// loaded from.
HINSTANCE ProgramInstance();

// Adds a built-in module of the phone ("coredll.dll"), which LoadLibraryW then finds by
// its name without regard to case; registering a name again replaces its lookup.
void RegisterBuiltinModule(std::u16string_view name, BuiltinExportLookup lookup);

// The modules of this process: built-in ones, which live as long as the process, and
// shared objects under fs/ loaded by LoadLibraryW and counted until their last
// FreeLibrary. A module handle is never used twice in one process, so a stale handle
// names nothing.
class ModuleRegistry {
public:
    static ModuleRegistry& Instance();

    struct LoadResult {
        HMODULE module = nullptr;
        DWORD error = 0;
    };
    LoadResult Load(std::u16string_view name);
    bool Free(HMODULE module);
    // Null with `error` set when there is no such module or export.
    FARPROC Lookup(HMODULE module, std::string_view exportName, DWORD& error);
    // A loaded or built-in module by file name or phone path, without loading it.
    HMODULE Find(std::u16string_view name);
    std::optional<std::u16string> FileNameOf(HMODULE module);
    void RegisterBuiltin(std::u16string_view name, BuiltinExportLookup lookup);
    // Shared objects loaded now, for leak checks.
    std::size_t LoadedCount();

private:
    ModuleRegistry() = default;

    struct Module {
        std::u16string name;       // file name, as on disk
        std::u16string phonePath;  // for GetModuleFileNameW
        std::filesystem::path host;
        void* library = nullptr;  // dlopen handle; null for a built-in module
        BuiltinExportLookup builtin = nullptr;
        int references = 0;
    };
    HMODULE Add(Module module);
    Module* Get(HMODULE module);

    // Recursive: a library's constructors and destructors may load and free modules.
    std::recursive_mutex lock_;
    std::map<std::uintptr_t, Module> modules_;
    std::uintptr_t next_ = 0x10000000;
};

}  // namespace platform
