#pragma once

#include <cstdint>

namespace platform {

// GetTickCount counts milliseconds since the phone booted, not since this process started:
// a run may begin with a phone that has been up a while (the model's uptime), and a
// process the phone starts goes on from its parent's count. The count is the clock's
// elapsed time plus this base, in 32 bits, wrapping as the phone's does after 49.7 days.
void SetTicksAtStart(std::uint32_t ticks);
std::uint32_t TickCount();

}  // namespace platform
