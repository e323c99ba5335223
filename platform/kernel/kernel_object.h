#pragma once

#include "wintypes.h"

namespace platform {

// Something a HANDLE names. Waitable objects answer under the clock's lock whether a
// wait by `threadId` would be satisfied now, and take their signal when it is.
class KernelObject {
public:
    virtual ~KernelObject() = default;

    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignaledFor(DWORD threadId) const {
        (void)threadId;
        return false;
    }
    virtual void Acquire(DWORD threadId) { (void)threadId; }
};

}  // namespace platform
