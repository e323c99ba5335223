#include "platform/registry/key_handle_table.h"

#include <utility>

namespace platform {

KeyHandleTable& KeyHandleTable::Instance() {
    static KeyHandleTable table;
    return table;
}

HKEY KeyHandleTable::Add(std::shared_ptr<RegistryKey> key) {
    std::lock_guard guard(lock_);
    const std::uintptr_t value = next_;
    next_ += 4;
    keys_.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

std::shared_ptr<RegistryKey> KeyHandleTable::Get(HKEY handle) const {
    std::lock_guard guard(lock_);
    const auto it = keys_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == keys_.end() ? nullptr : it->second;
}

std::shared_ptr<RegistryKey> KeyHandleTable::Remove(HKEY handle) {
    std::lock_guard guard(lock_);
    const auto it = keys_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == keys_.end()) return nullptr;
    std::shared_ptr<RegistryKey> key = std::move(it->second);
    keys_.erase(it);
    return key;
}

std::size_t KeyHandleTable::Count() const {
    std::lock_guard guard(lock_);
    return keys_.size();
}

}  // namespace platform
