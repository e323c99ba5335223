#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/gdi_object.h"

namespace platform {

// The process's drawing handles. A handle keeps its object alive until it is deleted;
// device contexts keep what is selected into them alive by their own references, so a
// pen deleted while selected lives on until it is deselected. Stock objects have fixed
// handles that deletion does not remove.
class GdiHandleTable {
public:
    static GdiHandleTable& Instance();

    void* Add(std::shared_ptr<GdiObject> object);
    void* AddStock(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Get(const void* handle) const;
    template <class T>
    std::shared_ptr<T> GetAs(const void* handle) const {
        return std::dynamic_pointer_cast<T>(Get(handle));
    }
    // The handle of a live object, or null.
    void* HandleOf(const GdiObject* object) const;
    bool IsStock(const void* handle) const;
    // Removes the handle; false when it names nothing or a stock object.
    bool Remove(const void* handle);
    // Handles that are not stock objects.
    std::size_t Count() const;

private:
    GdiHandleTable() = default;

    struct Entry {
        std::shared_ptr<GdiObject> object;
        bool stock = false;
    };

    mutable std::mutex lock_;
    std::unordered_map<std::uintptr_t, Entry> entries_;
    std::unordered_map<const GdiObject*, std::uintptr_t> handles_;
    std::uintptr_t next_ = 0x40000;
    std::size_t counted_ = 0;
};

}  // namespace platform
