#include "platform/kernel/wakeup.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/kernel/virtual_cpu.h"

namespace platform {

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

// Sleeps while *word holds `expected`, until the absolute CLOCK_MONOTONIC time `until`
// (the steady clock's) when given. False when that time has passed.
bool FutexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected, const timespec* until) {
    const long rc = ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word),
                              FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, expected, until, nullptr,
                              FUTEX_BITSET_MATCH_ANY);
    return rc == 0 || errno != ETIMEDOUT;
}

}  // namespace

void Wakeup::WakeOwner(std::uint32_t how) {
    if (how == kFiberSleeping) {
        VirtualCpu::Instance().Wake(*this);
        return;
    }
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&state_), FUTEX_WAKE | FUTEX_PRIVATE_FLAG,
              1, nullptr, nullptr, 0);
}

bool Wakeup::Sleep(const std::chrono::steady_clock::time_point* deadline) {
    const std::uint32_t sleeping = VirtualCpu::OnFiber() ? kFiberSleeping : kSleeping;
    timespec until{};
    if (deadline != nullptr) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline->time_since_epoch())
                .count();
        until.tv_sec = static_cast<time_t>(ns / 1000000000);
        until.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    for (;;) {
        std::uint32_t state = state_.load(std::memory_order_acquire);
        if (state == kRung) {
            // Only the owner clears a ring, so nothing can change it meanwhile.
            state_.store(kIdle, std::memory_order_relaxed);
            return true;
        }
        if (state == kIdle &&
            !state_.compare_exchange_weak(state, sleeping, std::memory_order_acquire))
            continue;  // rung just now
        const bool awoken =
            sleeping == kFiberSleeping
                ? VirtualCpu::Instance().Suspend(*this, deadline)
                : FutexWait(&state_, kSleeping, deadline != nullptr ? &until : nullptr);
        if (!awoken) {
            // The time is up, unless a ring came with it.
            std::uint32_t expected = sleeping;
            if (state_.compare_exchange_strong(expected, kIdle, std::memory_order_acquire))
                return false;
        }
    }
}

}  // namespace platform
