#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {

// How a table numbers its handles: `first`, then every `step` after it. Each table starts
// at a value of its own, so that a handle of one kind given to another names nothing, at
// least until the numbers meet.
struct HandleNumbering {
    std::uintptr_t first = 0;
    std::uintptr_t step = 4;
};

// The live objects of one kind behind their handles (kernel objects, registry keys, drawing
// objects, image lists, wave streams). A number is never given twice, so a stale or made-up
// handle names nothing and is refused instead of followed. A handle keeps its object alive
// until it is removed; others may hold the object longer. One lock guards the table; no
// object is made or released under it, so a destructor may use the table again.
//
// A permanent entry (a stock drawing object) cannot be removed and is not counted.
template <class Object, class Handle>
class BasicHandleTable {
public:
    explicit BasicHandleTable(HandleNumbering numbering)
        : next_(numbering.first), step_(numbering.step) {}
    BasicHandleTable(const BasicHandleTable&) = delete;
    BasicHandleTable& operator=(const BasicHandleTable&) = delete;

    // A new handle for the object; null for a null object.
    Handle Add(std::shared_ptr<Object> object) { return Insert(std::move(object), false); }
    Handle AddPermanent(std::shared_ptr<Object> object) { return Insert(std::move(object), true); }

    // For an object that must know its handle before it exists: `make(handle)` builds it,
    // outside the lock. Null when it makes nothing.
    template <class Make>
    Handle AddMade(Make&& make) {
        const std::uintptr_t value = Reserve();
        std::shared_ptr<Object> object = std::forward<Make>(make)(ToHandle(value));
        if (!object) return Handle{};
        std::lock_guard guard(lock_);
        entries_.emplace(value, Entry{std::move(object), false});
        ++counted_;
        return ToHandle(value);
    }

    // Null when the handle names nothing.
    std::shared_ptr<Object> Get(Handle handle) const {
        std::lock_guard guard(lock_);
        const auto it = entries_.find(ToValue(handle));
        return it == entries_.end() ? nullptr : it->second.object;
    }
    // Null as well when the object is not a T.
    template <class T>
    std::shared_ptr<T> GetAs(Handle handle) const {
        return std::dynamic_pointer_cast<T>(Get(handle));
    }
    bool IsPermanent(Handle handle) const {
        std::lock_guard guard(lock_);
        const auto it = entries_.find(ToValue(handle));
        return it != entries_.end() && it->second.permanent;
    }

    // Takes the handle out and hands back its object, which the caller releases outside the
    // lock. Null when the handle names nothing or a permanent entry.
    std::shared_ptr<Object> Remove(Handle handle) {
        std::lock_guard guard(lock_);
        const auto it = entries_.find(ToValue(handle));
        if (it == entries_.end() || it->second.permanent) return nullptr;
        std::shared_ptr<Object> object = std::move(it->second.object);
        entries_.erase(it);
        --counted_;
        return object;
    }

    // Handles not yet removed, permanent ones aside: leak checks compare it before and after.
    std::size_t Count() const {
        std::lock_guard guard(lock_);
        return counted_;
    }

private:
    struct Entry {
        std::shared_ptr<Object> object;
        bool permanent = false;
    };

    static std::uintptr_t ToValue(Handle handle) {
        return reinterpret_cast<std::uintptr_t>(handle);
    }
    static Handle ToHandle(std::uintptr_t value) { return reinterpret_cast<Handle>(value); }

    std::uintptr_t Reserve() {
        std::lock_guard guard(lock_);
        const std::uintptr_t value = next_;
        next_ += step_;
        return value;
    }

    Handle Insert(std::shared_ptr<Object> object, bool permanent) {
        if (!object) return Handle{};
        std::lock_guard guard(lock_);
        const std::uintptr_t value = next_;
        next_ += step_;
        entries_.emplace(value, Entry{std::move(object), permanent});
        if (!permanent) ++counted_;
        return ToHandle(value);
    }

    mutable std::mutex lock_;
    std::unordered_map<std::uintptr_t, Entry> entries_;
    std::uintptr_t next_;
    const std::uintptr_t step_;
    std::size_t counted_ = 0;
};

}  // namespace platform
