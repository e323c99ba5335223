#pragma once

#include <memory>

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/named_lock.h"

namespace platform {

// A mutex owned by one thread at a time, recursively. A named mutex also holds the
// device-wide name for as long as it lives, so other processes of the phone see it exist.
class MutexObject : public KernelObject {
public:
    explicit MutexObject(std::unique_ptr<NamedLock> name = nullptr) : name_(std::move(name)) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledFor(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }
    void Acquire(DWORD threadId) override {
        owner_ = threadId;
        ++count_;
    }
    // False when `threadId` does not own it.
    bool Release(DWORD threadId) {
        if (owner_ != threadId || count_ == 0) return false;
        if (--count_ == 0) owner_ = 0;
        return true;
    }

private:
    std::unique_ptr<NamedLock> name_;
    DWORD owner_ = 0;
    unsigned count_ = 0;
};

}  // namespace platform
