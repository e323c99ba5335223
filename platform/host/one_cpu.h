#pragma once

namespace platform {

// Keeps the calling thread, and the threads and processes it starts from now on, to the CPU
// it runs on. A phone in virtual time does this: its threads take turns and never run at
// once, so several CPUs gain it nothing, and a turn handed over on one CPU is a plain switch
// where waking a sleeping CPU costs several times more. Its child processes run in the same
// virtual time and inherit the CPU.
void KeepToThisCpu();

}  // namespace platform
