// A tiny shared library that the loader tests install on a phone and load.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int OrlivanTestAdd(int a, int b) { return a + b; }

// Reaches into the C library, so that the library's own dependencies hold names
// (malloc, free) that are not its exports.
extern "C" __attribute__((visibility("default"))) int OrlivanTestAllocates() {
    void* memory = std::malloc(16);
    const int ok = memory != nullptr ? 1 : 0;
    std::free(memory);
    return ok;
}
