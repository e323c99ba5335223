#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/kernel_object.h"

namespace platform {

// The process's kernel handles. A handle keeps its object alive until CloseHandle;
// objects may outlive their handles while a wait or a thread still uses them.
class HandleTable {
public:
    static HandleTable& Instance();

    HANDLE Add(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> Get(HANDLE handle) const;
    template <class T>
    std::shared_ptr<T> GetAs(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(Get(handle));
    }
    // False when the handle names nothing.
    bool Close(HANDLE handle);
    // Open handles, for leak checks.
    std::size_t Count() const;

private:
    HandleTable() = default;

    mutable std::mutex lock_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects_;
    std::uintptr_t next_ = 0x100;
};

}  // namespace platform
