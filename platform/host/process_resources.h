#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// What this process of the phone holds at this moment, as leak checks compare it over a
// long run: host file descriptors and threads, the phone's kernel, GDI, registry-key,
// wave-out and image-list handles, and the bytes allocated on the heap.
nlohmann::ordered_json ProcessResources();

}  // namespace platform
