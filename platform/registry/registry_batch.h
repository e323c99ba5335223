#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/registry_value.h"

namespace platform {

using RegistryKeyId = std::int64_t;

// Changes applied together in one transaction: all of them become durable, or none does.
// Each change names a key as a base key and a path below it ("" for the base key itself).
// Writing into a path creates the keys it needs; the base key must still exist.
class RegistryBatch {
public:
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey };
    struct Change {
        Kind kind = Kind::SetValue;
        RegistryKeyId base = 0;
        std::u16string path;
        RegistryValue value;  // SetValue: the value; DeleteValue: its name
    };

    void CreateKey(RegistryKeyId base, std::u16string path);
    void SetValue(RegistryKeyId base, std::u16string path, RegistryValue value);
    // Deleting an absent value is no error.
    void DeleteValue(RegistryKeyId base, std::u16string path, std::u16string name);
    // The key with everything below it; an absent key is no error.
    void DeleteKey(RegistryKeyId base, std::u16string path);

    const std::vector<Change>& changes() const { return changes_; }
    bool empty() const { return changes_.empty(); }

private:
    std::vector<Change> changes_;
};

}  // namespace platform
