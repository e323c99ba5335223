#pragma once

#include <cstddef>

namespace platform {

// The stack of one fiber: an 8 MiB reservation, as a kernel thread's, of which only the
// pages touched are ever backed, with a guard page below it. Under LeakSanitizer it is
// scanned as a root, since what only a suspended fiber holds is still in use.
class FiberStack {
public:
    FiberStack();  // throws std::bad_alloc when the address space cannot be had
    ~FiberStack();
    FiberStack(const FiberStack&) = delete;
    FiberStack& operator=(const FiberStack&) = delete;

    void* top() const { return top_; }
    // The whole mapping, guard page included, as the address sanitizer wants it.
    void* bottom() const;
    std::size_t size() const { return size_; }

private:
    void* top_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform
