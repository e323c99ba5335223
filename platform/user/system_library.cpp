/*
 * Registers a built-in module together with the function that resolves its exports by name, once
 * per process.
 */
#include "platform/user/system_library.h"

#include <mutex>
#include <string_view>

#include "platform/kernel/module_registry.h"
#include "winuser.h"

namespace platform {

namespace {

// Names must match exactly, including case; others give null.
FARPROC SystemExport(std::string_view name) {
    if (name == "UnregisterFunc1") return reinterpret_cast<FARPROC>(&UnregisterFunc1);
    if (name == "AllKeys") return reinterpret_cast<FARPROC>(&AllKeys);
    return nullptr;
}

}  // namespace

void EnsureSystemLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterBuiltinModule(u"coredll.dll", SystemExport); });
}

}  // namespace platform
