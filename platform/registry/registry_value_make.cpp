#include "platform/registry/registry_value_make.h"

#include <utility>

#include "winreg.h"

namespace platform {

RegistryValue DwordValue(std::u16string name, std::uint32_t number) {
    return {std::move(name),
            REG_DWORD,
            {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
             static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}

RegistryValue TextValue(std::u16string name, std::u16string_view text) {
    RegistryValue value{std::move(name), REG_SZ, {}};
    value.data.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    return value;
}

}  // namespace platform
