/*
 * Computes the tick count from an atomic base and the clock.
 */
#include "platform/kernel/tick_count.h"

#include <atomic>

#include "platform/kernel/clock.h"

namespace platform {

namespace {

std::atomic<std::uint32_t> g_ticksAtStart{0};

}  // namespace

void SetTicksAtStart(std::uint32_t ticks) { g_ticksAtStart = ticks; }

std::uint32_t TickCount() {
    // The cast keeps the low 32 bits: base 4294967290 plus 10 gives 4.
    return static_cast<std::uint32_t>(g_ticksAtStart.load() + Clock::Instance().Now());
}

}  // namespace platform
