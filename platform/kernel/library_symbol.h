#pragma once

#include <dlfcn.h>

namespace platform {

// Sets `*function` to the symbol `name` of a library opened with dlopen; false when the
// library has no such symbol. Header-only: Audiodll.dll, which links nothing of the
// platform, binds its libraries with it too.
template <typename Function>
bool BindLibrarySymbol(void* handle, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    return *function != nullptr;
}

}  // namespace platform
