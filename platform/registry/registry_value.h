#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A value as stored: its name in the case it was created with, its type number and its bytes,
// exactly as written.
struct RegistryValue {
    std::u16string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

}  // namespace platform
