/*
 * Keeps a table from handle value to module, for built-in modules that answer through a callback
 * and for shared objects opened with dlopen. Load tries the built-ins for a bare name, then
 * resolves a phone path and either counts another reference or opens the file; Free drops a
 * reference, and Lookup asks the callback or dlsym. A null `library` marks a built-in throughout.
 * The public methods take the lock before touching the table, while Add and Get rely on their
 * caller holding it.
 */
#include "platform/kernel/module_registry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/file_name_match.h"
#include "platform/kernel/phone_path.h"
#include "platform/kernel/program_location.h"

namespace platform {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string_view LastName(std::u16string_view path) {
    const std::size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

// "Audiodll" is "Audiodll.dll", as the phone's loader reads it.
std::u16string WithExtension(std::u16string_view name) {
    std::u16string result(name);
    // Only the last name is searched for a dot, so one in a folder's name does not stop the
    // extension from being added.
    if (LastName(name).find(u'.') == std::u16string_view::npos) result += u".dll";
    return result;
}

// A file that cannot be opened, is itself a symbolic link or has fewer than four bytes counts as
// not ELF.
bool HasElfMagic(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    const ssize_t got = ::read(fd, magic, sizeof magic);
    ::close(fd);
    // The literal is in two pieces because E is a hex digit: joined, the escape would swallow it.
    return got == 4 && std::memcmp(magic,
                                   "\x7f"
                                   "ELF",
                                   4) == 0;
}

}  // namespace

HINSTANCE ProgramInstance() {
    // Lies below the first value Add hands out, 0x10000000, so it never equals a table entry's
    // handle.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00010000));
}

void RegisterBuiltinModule(std::u16string_view name, BuiltinExportLookup lookup) {
    ModuleRegistry::Instance().RegisterBuiltin(name, lookup);
}

ModuleRegistry& ModuleRegistry::Instance() {
    static ModuleRegistry registry;
    return registry;
}

HMODULE ModuleRegistry::Add(Module module) {
    // Values only go up, also after an erase: 0x10000000, then 0x10010000.
    const std::uintptr_t value = next_;
    next_ += 0x10000;
    modules_.emplace(value, std::move(module));
    return reinterpret_cast<HMODULE>(value);
}

// The pointer stays good while other entries are added or erased, because map nodes do not move;
// erasing this entry ends it.
ModuleRegistry::Module* ModuleRegistry::Get(HMODULE module) {
    const auto it = modules_.find(reinterpret_cast<std::uintptr_t>(module));
    return it == modules_.end() ? nullptr : &it->second;
}

void ModuleRegistry::RegisterBuiltin(std::u16string_view name, BuiltinExportLookup lookup) {
    std::lock_guard guard(lock_);
    for (auto& [value, module] : modules_) {
        if (module.library == nullptr && FileNamesEqual(module.name, name)) {
            // Only the lookup changes, so handles already given out for this module stay valid.
            module.builtin = lookup;
            return;
        }
    }
    Module module;
    module.name = std::u16string(name);
    module.phonePath = std::u16string(kWindowsFolder) + u"\\" + module.name;
    module.builtin = lookup;
    Add(std::move(module));
}

ModuleRegistry::LoadResult ModuleRegistry::Load(std::u16string_view requested) {
    if (requested.empty()) return {nullptr, ERROR_MOD_NOT_FOUND};
    const std::u16string name = WithExtension(requested);
    const bool hasPath = std::any_of(name.begin(), name.end(), IsSeparator);

    std::lock_guard guard(lock_);
    // A bare name prefers a built-in over a file of that name in the program folder; a request
    // with a path skips the built-ins.
    if (!hasPath) {
        for (auto& [value, module] : modules_) {
            if (module.library == nullptr && FileNamesEqual(module.name, name)) {
                return {reinterpret_cast<HMODULE>(value), 0};
            }
        }
    }
    // Never the host's library path or the current directory: only files of the phone.
    const std::u16string phonePath = hasPath ? name : std::u16string(kProgramFolder) + u"\\" + name;
    const PhonePathLookup file = LookUpPhonePath(phonePath);
    if (file.error != 0 || file.isDirectory) return {nullptr, ERROR_MOD_NOT_FOUND};
    for (auto& [value, module] : modules_) {
        // Identity is the resolved host path, not the requested text, so two spellings that
        // resolve alike share one handle and one count.
        if (module.library != nullptr && module.host == file.host) {
            ++module.references;
            return {reinterpret_cast<HMODULE>(value), 0};
        }
    }
    if (!HasElfMagic(file.host)) return {nullptr, ERROR_BAD_FORMAT};
    // RTLD_NOW makes unresolved functions fail here rather than at their first call, and
    // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later. Its constructors
    // run inside this call, with the lock held.
    void* library = ::dlopen(file.host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // The file itself is damaged, or a library it needs is missing.
        const char* message = ::dlerror();
        // Tests for a prefix: a message that starts with this file's path means a bad format,
        // while any other message, or none, means a module not found.
        const bool aboutFile =
            message != nullptr && std::string_view(message).rfind(file.host.string(), 0) == 0;
        return {nullptr, static_cast<DWORD>(aboutFile ? ERROR_BAD_FORMAT : ERROR_MOD_NOT_FOUND)};
    }
    Module module;
    module.host = file.host;
    module.phonePath = PhonePathOf(file.host).value_or(phonePath);
    module.name = std::u16string(LastName(module.phonePath));
    module.library = library;
    module.references = 1;
    return {Add(std::move(module)), 0};
}

bool ModuleRegistry::Free(HMODULE handle) {
    if (handle == ProgramInstance()) return true;
    std::lock_guard guard(lock_);
    Module* module = Get(handle);
    if (module == nullptr) return false;
    // Built-ins are not counted, so freeing one succeeds and changes nothing.
    if (module->library == nullptr) return true;
    if (--module->references > 0) return true;
    void* library = module->library;
    // The entry goes before dlclose, whose destructors may call back into the registry: by then
    // the handle names nothing. `library` is copied first because the erase destroys the module.
    modules_.erase(reinterpret_cast<std::uintptr_t>(handle));
    ::dlclose(library);
    return true;
}

FARPROC ModuleRegistry::Lookup(HMODULE handle, std::string_view exportName, DWORD& error) {
    std::lock_guard guard(lock_);
    Module* module = handle == ProgramInstance() ? nullptr : Get(handle);
    if (module == nullptr && handle != ProgramInstance()) {
        error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    // Set ahead for the failing returns below; the paths that succeed reset it to 0.
    error = ERROR_PROC_NOT_FOUND;
    if (module == nullptr) return nullptr;  // the program exports nothing
    if (module->library == nullptr) {
        FARPROC found = module->builtin != nullptr ? module->builtin(exportName) : nullptr;
        if (found != nullptr) error = 0;
        return found;
    }
    // dlsym needs a terminated string, which a string_view does not promise.
    const std::string symbolName(exportName);
    void* symbol = ::dlsym(module->library, symbolName.c_str());
    if (symbol == nullptr) return nullptr;
    // dlsym also searches the libraries this one depends on; the phone's loader looks at
    // the module's own exports only.
    link_map* own = nullptr;
    link_map* owner = nullptr;
    Dl_info info{};
    // Compares the link map of this library with that of the object holding the symbol. Asking for
    // "malloc" in a library that merely links to the C library finds a symbol, but its owner
    // differs, so the result is null.
    if (::dlinfo(module->library, RTLD_DI_LINKMAP, &own) != 0 ||
        ::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        own != owner) {
        return nullptr;
    }
    error = 0;
    return reinterpret_cast<FARPROC>(symbol);
}

HMODULE ModuleRegistry::Find(std::u16string_view requested) {
    const std::u16string name = WithExtension(requested);
    const bool hasPath = std::any_of(name.begin(), name.end(), IsSeparator);
    std::lock_guard guard(lock_);
    for (auto& [value, module] : modules_) {
        // A request with a path must equal the whole phone path; a bare name is compared with the
        // file name alone.
        if (hasPath ? FileNamesEqual(module.phonePath, name) : FileNamesEqual(module.name, name)) {
            return reinterpret_cast<HMODULE>(value);
        }
    }
    return nullptr;
}

std::optional<std::u16string> ModuleRegistry::FileNameOf(HMODULE handle) {
    // Null stands for the program here, unlike in Lookup, where it is an invalid handle.
    if (handle == nullptr || handle == ProgramInstance()) return std::u16string(kProgramFile);
    std::lock_guard guard(lock_);
    const Module* module = Get(handle);
    if (module == nullptr) return std::nullopt;
    return module->phonePath;
}

std::size_t ModuleRegistry::LoadedCount() {
    std::lock_guard guard(lock_);
    std::size_t count = 0;
    for (const auto& [value, module] : modules_) {
        if (module.library != nullptr) ++count;
    }
    return count;
}

}  // namespace platform
