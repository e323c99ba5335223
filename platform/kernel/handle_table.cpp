#include "platform/kernel/handle_table.h"

namespace platform {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    return table;
}

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object) {
    std::lock_guard guard(lock_);
    const std::uintptr_t value = next_;
    next_ += 4;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Get(HANDLE handle) const {
    std::lock_guard guard(lock_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second;
}

bool HandleTable::Close(HANDLE handle) {
    std::shared_ptr<KernelObject> closing;  // destroyed outside the lock
    std::lock_guard guard(lock_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects_.end()) return false;
    closing = std::move(it->second);
    objects_.erase(it);
    return true;
}

std::size_t HandleTable::Count() const {
    std::lock_guard guard(lock_);
    return objects_.size();
}

}  // namespace platform
