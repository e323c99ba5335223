/*
 * Records registry changes in call order without touching the database; RegistryStore::Apply later
 * replays them in that order, so a later change to the same value wins.
 */
#include "platform/registry/registry_batch.h"

#include <utility>

namespace platform {

void RegistryBatch::CreateKey(RegistryKeyId base, std::u16string path) {
    changes_.push_back({Kind::CreateKey, base, std::move(path), {}});
}

void RegistryBatch::SetValue(RegistryKeyId base, std::u16string path, RegistryValue value) {
    changes_.push_back({Kind::SetValue, base, std::move(path), std::move(value)});
}

// The name travels in a RegistryValue whose type and data stay unused.
void RegistryBatch::DeleteValue(RegistryKeyId base, std::u16string path, std::u16string name) {
    RegistryValue value;
    value.name = std::move(name);
    changes_.push_back({Kind::DeleteValue, base, std::move(path), std::move(value)});
}

void RegistryBatch::DeleteKey(RegistryKeyId base, std::u16string path) {
    changes_.push_back({Kind::DeleteKey, base, std::move(path), {}});
}

}  // namespace platform
