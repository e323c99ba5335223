#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/registry_value.h"

namespace platform {

// Values as the API stores them, for the platform's own writes in a batch.
// A REG_DWORD, little-endian.
RegistryValue DwordValue(std::u16string name, std::uint32_t number);
// A REG_SZ: UTF-16LE with its terminator.
RegistryValue TextValue(std::u16string name, std::u16string_view text);

}  // namespace platform
