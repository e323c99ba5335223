#pragma once

#include "platform/kernel/kernel_object.h"

namespace platform {

// A manual- or auto-reset event. State is guarded by the clock's lock.
class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool initialState)
        : manualReset_(manualReset), signaled_(initialState) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledFor(DWORD) const override { return signaled_; }
    void Acquire(DWORD) override {
        if (!manualReset_) signaled_ = false;
    }

    void Set() { signaled_ = true; }
    void Reset() { signaled_ = false; }
    bool manualReset() const { return manualReset_; }

private:
    bool manualReset_ = false;
    bool signaled_ = false;
};

}  // namespace platform
