#include "platform/kernel/virtual_cpu.h"

#include <cxxabi.h>

#include <algorithm>
#include <boost/context/detail/fcontext.hpp>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "platform/kernel/fiber_stack.h"
#include "platform/kernel/sanitizers.h"
#include "platform/kernel/thread_block.h"
#include "platform/kernel/thread_end.h"

namespace platform {

namespace {

namespace fcontext = boost::context::detail;

// The C++ runtime's exception state of a thread (the Itanium ABI's `__cxa_eh_globals`):
// the exceptions being handled, innermost first, and the count of those in flight. Each
// fiber has its own, or a fiber waiting in a catch block would end another's.
struct ExceptionState {
    void* caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};

void SwapExceptionState(ExceptionState& other) {
    void* current = abi::__cxa_get_globals();
    ExceptionState saved;
    std::memcpy(&saved, current, sizeof saved);
    std::memcpy(current, &other, sizeof other);
    other = saved;
}

}  // namespace

struct Fiber {
    std::function<void()> body;
    FiberStack stack;
    fcontext::fcontext_t context = nullptr;    // where it goes on when resumed
    fcontext::fcontext_t scheduler = nullptr;  // where it goes back to when it sleeps
    ThreadBlock block;
    ExceptionState exceptions;
    // While it sleeps: its doorbell, and its deadline if it has one.
    Wakeup* sleepingOn = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool timedOut = false;
    bool ended = false;
};

namespace {

thread_local Fiber* t_fiber = nullptr;
// The CPU thread's own stack, where every fiber switches back to.
const void* g_cpuStackBottom = nullptr;
std::size_t g_cpuStackSize = 0;

void SwitchOut(Fiber* fiber, bool ending) {
    void* fakeStack = nullptr;
    StartStackSwitch(ending ? nullptr : &fakeStack, g_cpuStackBottom, g_cpuStackSize);
    const fcontext::transfer_t back = fcontext::jump_fcontext(fiber->scheduler, nullptr);
    FinishStackSwitch(fakeStack, nullptr, nullptr);
    fiber->scheduler = back.fctx;
}

// Exceptions that leave a fiber's body end the process, as they would a thread's.
void RunBody(Fiber* fiber) noexcept {
    fiber->body();
    fiber->body = nullptr;
    // Hooks the thread registered after running its own, as a kernel thread's at its exit.
    RunThisThreadEndHooks();
}

void FiberMain(fcontext::transfer_t from) {
    auto* fiber = static_cast<Fiber*>(from.data);
    fiber->scheduler = from.fctx;
    FinishStackSwitch(nullptr, &g_cpuStackBottom, &g_cpuStackSize);
    RunBody(fiber);
    fiber->ended = true;
    SwitchOut(fiber, true);  // for good: the CPU frees the stack
}

}  // namespace

VirtualCpu& VirtualCpu::Instance() {
    static VirtualCpu* cpu = new VirtualCpu;
    return *cpu;
}

bool VirtualCpu::OnFiber() { return t_fiber != nullptr; }

void VirtualCpu::Start(std::function<void()> body) {
    auto fiber = std::make_unique<Fiber>();
    fiber->body = std::move(body);
    fiber->context = fcontext::make_fcontext(fiber->stack.top(), fiber->stack.size(), FiberMain);
    std::call_once(started_, [this] { std::thread([this] { Run(); }).detach(); });
    {
        std::lock_guard guard(lock_);
        ++fibers_;
        QueueLocked(fiber.release());
    }
    if (!OnFiber()) doorbell_.Post();
}

std::size_t VirtualCpu::FibersOnceIdle() {
    std::unique_lock lock(lock_);
    idle_.wait(lock, [this] { return !busy_; });
    return fibers_;
}

bool VirtualCpu::Suspend(Wakeup& wakeup, const std::chrono::steady_clock::time_point* deadline) {
    Fiber* self = t_fiber;
    {
        std::lock_guard guard(lock_);
        // A ring that came before this lock found no sleeper to queue.
        if (wakeup.state_.load(std::memory_order_acquire) != Wakeup::kFiberSleeping) return true;
        wakeup.sleeper_ = self;
        self->sleepingOn = &wakeup;
        self->timedOut = false;
        if (deadline != nullptr) {
            self->deadline = *deadline;
            timed_.push_back(self);
        }
    }
    // Queued by a ring from now on, but resumed only once it is away: the CPU runs on this
    // very kernel thread.
    SwitchOut(self, false);
    return !self->timedOut;
}

void VirtualCpu::Wake(Wakeup& wakeup) {
    {
        std::lock_guard guard(lock_);
        if (wakeup.sleeper_ == nullptr) return;
        QueueLocked(wakeup.sleeper_);
    }
    // A fiber rings only while the CPU runs it, so the CPU looks at its queue next anyway.
    if (!OnFiber()) doorbell_.Post();
}

void VirtualCpu::QueueLocked(Fiber* fiber) {
    if (fiber->sleepingOn != nullptr) {
        fiber->sleepingOn->sleeper_ = nullptr;
        fiber->sleepingOn = nullptr;
    }
    if (fiber->deadline) {
        std::erase(timed_, fiber);
        fiber->deadline.reset();
    }
    ready_.push_back(fiber);
    busy_ = true;
}

void VirtualCpu::WakeDueLocked() {
    if (timed_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < timed_.size();) {
        Fiber* fiber = timed_[i];
        if (*fiber->deadline > now) {
            ++i;
            continue;
        }
        fiber->timedOut = true;
        QueueLocked(fiber);  // takes it off timed_
    }
}

Fiber* VirtualCpu::NextReady() {
    std::unique_lock lock(lock_);
    for (;;) {
        WakeDueLocked();
        if (!ready_.empty()) {
            Fiber* next = ready_.front();
            ready_.pop_front();
            return next;
        }
        busy_ = false;
        idle_.notify_all();
        std::optional<std::chrono::steady_clock::time_point> earliest;
        for (const Fiber* fiber : timed_) {
            if (!earliest || *fiber->deadline < *earliest) earliest = fiber->deadline;
        }
        lock.unlock();
        if (earliest)
            doorbell_.AwaitUntil(*earliest);
        else
            doorbell_.Await();
        lock.lock();
    }
}

void VirtualCpu::Resume(Fiber* fiber) {
    t_fiber = fiber;
    ThreadBlock* own = SwapThreadBlock(&fiber->block);
    SwapExceptionState(fiber->exceptions);
    void* fakeStack = nullptr;
    StartStackSwitch(&fakeStack, fiber->stack.bottom(), fiber->stack.size());
    const fcontext::transfer_t back = fcontext::jump_fcontext(fiber->context, fiber);
    FinishStackSwitch(fakeStack, nullptr, nullptr);
    fiber->context = back.fctx;
    SwapExceptionState(fiber->exceptions);
    SwapThreadBlock(own);
    t_fiber = nullptr;
}

void VirtualCpu::Run() {
    for (;;) {
        Fiber* fiber = NextReady();
        Resume(fiber);
        if (!fiber->ended) continue;
        delete fiber;
        std::lock_guard guard(lock_);
        --fibers_;
    }
}

}  // namespace platform
