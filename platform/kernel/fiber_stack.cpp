/*
 * Maps each fiber's stack with Boost's guarded allocator and registers it as a leak root from
 * construction until just before the mapping is freed.
 */
#include "platform/kernel/fiber_stack.h"

#include <boost/context/protected_fixedsize_stack.hpp>

#include "platform/kernel/sanitizers.h"

namespace platform {

namespace {

constexpr std::size_t kReserve = 8 * 1024 * 1024;

boost::context::protected_fixedsize_stack Allocator() {
    return boost::context::protected_fixedsize_stack(kReserve);
}

}  // namespace

FiberStack::FiberStack() {
    const boost::context::stack_context stack = Allocator().allocate();
    top_ = stack.sp;
    size_ = stack.size;
    // The lowest page is the guard, which cannot be read, so a scan that included it would fault.
    const std::size_t guard = boost::context::stack_traits::page_size();
    RegisterLeakRoot(static_cast<char*>(bottom()) + guard, size_ - guard);
}

FiberStack::~FiberStack() {
    const std::size_t guard = boost::context::stack_traits::page_size();
    UnregisterLeakRoot(static_cast<char*>(bottom()) + guard, size_ - guard);
    // The allocator keeps no record of its stacks, so top and size are enough to free one.
    boost::context::stack_context stack;
    stack.sp = top_;
    stack.size = size_;
    Allocator().deallocate(stack);
}

void* FiberStack::bottom() const { return static_cast<char*>(top_) - size_; }

}  // namespace platform
