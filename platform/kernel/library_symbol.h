#pragma once

#include <dlfcn.h>

#include <cstdio>

namespace platform {

// Sets `*function` to the symbol `name` of a library opened with dlopen; false when the
// library has no such symbol. Header-only: Audiodll.dll, which links nothing of the
// platform, binds its libraries with it too.
template <typename Function>
bool BindLibrarySymbol(void* handle, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    return *function != nullptr;
}

// Opens the host's library `soname` for the rest of the process and lets `bind` take its
// symbols. When either fails, says on stderr what cannot be done (`cannot`) and why, and
// gives false.
template <typename Bind>
bool OpenHostLibrary(const char* soname, const char* cannot, Bind bind) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr && bind(handle)) return true;
    std::fprintf(stderr, "%s: %s\n", cannot, dlerror());
    if (handle != nullptr) dlclose(handle);
    return false;
}

}  // namespace platform
