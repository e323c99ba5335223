#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/registry/registry_key.h"
#include "wintypes.h"

namespace platform {

// The process's open registry keys behind their HKEY values. The root keys
// (HKEY_CURRENT_USER ...) are not in it: they need no opening and cannot be closed.
class KeyHandleTable {
public:
    static KeyHandleTable& Instance();

    HKEY Add(std::shared_ptr<RegistryKey> key);
    std::shared_ptr<RegistryKey> Get(HKEY handle) const;
    // Null when the handle names nothing.
    std::shared_ptr<RegistryKey> Remove(HKEY handle);
    // Open keys, for leak checks.
    std::size_t Count() const;

private:
    KeyHandleTable() = default;

    mutable std::mutex lock_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<RegistryKey>> keys_;
    std::uintptr_t next_ = 0x1000;
};

}  // namespace platform
