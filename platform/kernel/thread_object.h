#pragma once

#include "platform/kernel/kernel_object.h"

namespace platform {

// A platform thread as its handle sees it: signaled once the thread has ended.
class ThreadObject : public KernelObject {
public:
    bool IsWaitable() const override { return true; }
    bool IsSignaledFor(DWORD) const override { return finished_; }

    void Finish(DWORD exitCode) {
        exitCode_ = exitCode;
        finished_ = true;
    }
    bool finished() const { return finished_; }
    DWORD exitCode() const { return exitCode_; }
    DWORD threadId = 0;

private:
    bool finished_ = false;
    DWORD exitCode_ = 0;
};

}  // namespace platform
