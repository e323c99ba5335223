#include "platform/gdi/gdi_handle_table.h"

#include <utility>

namespace platform {

GdiHandleTable& GdiHandleTable::Instance() {
    // Never destroyed: objects may still be released by static destructors at exit.
    static GdiHandleTable* table = new GdiHandleTable();
    return *table;
}

void* GdiHandleTable::Add(std::shared_ptr<GdiObject> object) {
    if (!object) return nullptr;
    std::lock_guard guard(lock_);
    std::uintptr_t value = next_;
    next_ += 4;
    handles_[object.get()] = value;
    entries_.emplace(value, Entry{std::move(object), false});
    ++counted_;
    return reinterpret_cast<void*>(value);
}

void* GdiHandleTable::AddStock(std::shared_ptr<GdiObject> object) {
    if (!object) return nullptr;
    std::lock_guard guard(lock_);
    std::uintptr_t value = next_;
    next_ += 4;
    handles_[object.get()] = value;
    entries_.emplace(value, Entry{std::move(object), true});
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<GdiObject> GdiHandleTable::Get(const void* handle) const {
    std::lock_guard guard(lock_);
    auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == entries_.end() ? nullptr : it->second.object;
}

void* GdiHandleTable::HandleOf(const GdiObject* object) const {
    std::lock_guard guard(lock_);
    auto it = handles_.find(object);
    return it == handles_.end() ? nullptr : reinterpret_cast<void*>(it->second);
}

bool GdiHandleTable::IsStock(const void* handle) const {
    std::lock_guard guard(lock_);
    auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != entries_.end() && it->second.stock;
}

bool GdiHandleTable::Remove(const void* handle) {
    std::shared_ptr<GdiObject> doomed;  // released outside the lock
    {
        std::lock_guard guard(lock_);
        auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == entries_.end() || it->second.stock) return false;
        doomed = std::move(it->second.object);
        handles_.erase(doomed.get());
        entries_.erase(it);
        --counted_;
    }
    return true;
}

std::size_t GdiHandleTable::Count() const {
    std::lock_guard guard(lock_);
    return counted_;
}

}  // namespace platform
