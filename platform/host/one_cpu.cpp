#include "platform/host/one_cpu.h"

#include <sched.h>

namespace platform {

void KeepToThisCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<unsigned>(cpu), &set);
    // Nothing is lost when the host refuses: the phone only runs slower.
    sched_setaffinity(0, sizeof set, &set);
}

}  // namespace platform
