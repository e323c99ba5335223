/*
 * Wraps the sanitizer calls for stack switches and leak roots. ORLIVAN_ASAN is defined when the
 * compiler reports AddressSanitizer by either its macro or its feature test; without it the same
 * functions are empty, so callers need no conditions of their own.
 */
#pragma once

#include <cstddef>

// What the address and leak sanitizers must be told of the virtual CPU's stack switches;
// nothing in a build without them.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define ORLIVAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define ORLIVAN_ASAN 1
#endif
#endif

namespace platform {

#if defined(ORLIVAN_ASAN)
// Goes just before the switch, with the bounds of the stack being entered.
inline void StartStackSwitch(void** fakeStack, const void* bottom, std::size_t size) {
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
}
// Goes first on the new stack, with the fake stack saved when that stack was left.
inline void FinishStackSwitch(void* fakeStack, const void** bottom, std::size_t* size) {
    __sanitizer_finish_switch_fiber(fakeStack, bottom, size);
}
inline void RegisterLeakRoot(const void* begin, std::size_t size) {
    __lsan_register_root_region(begin, size);
}
inline void UnregisterLeakRoot(const void* begin, std::size_t size) {
    __lsan_unregister_root_region(begin, size);
}
#else
inline void StartStackSwitch(void**, const void*, std::size_t) {}
inline void FinishStackSwitch(void*, const void**, std::size_t*) {}
inline void RegisterLeakRoot(const void*, std::size_t) {}
inline void UnregisterLeakRoot(const void*, std::size_t) {}
#endif

}  // namespace platform
