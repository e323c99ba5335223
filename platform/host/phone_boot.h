#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/script.h"

namespace platform {

// A phone that boots again within one run (a restart, or a script's `poweron` after a
// power-off) becomes a new image of the running executable, with the same host options:
// everything the phone had in memory is gone, as on a phone, and what it keeps (the
// device directory, the event log) is there. The new image starts from this state.
struct BootState {
    bool virtualClock = false;
    std::int64_t localMs = 0;  // the phone's local time at the boot
    // A scripted run goes on: its text, the next command and, when the phone went down
    // during a wait, what is left of that wait.
    std::optional<std::string> script;
    std::size_t next = 0;
    std::optional<unsigned long long> waitLeft;
};

// The state the previous image left, in a phone that has just booted again; nullopt on
// the run's first start. Taken once: later calls, and the phone's own processes, see none.
std::optional<BootState> TakeBootState();

// Boots the phone again: this process becomes a new image of its executable, started with
// `args` and `state`. Returns only when that fails, with a one-line error.
std::string BootAgain(const std::vector<std::string>& args, const BootState& state);

// What a script does while the phone is off: a wait lets the phone's clock run on (the
// rest of an interrupted wait first), `time` sets it, `poweron` turns the phone on, `quit`
// or the end of the script ends the run; any other command is an error.
struct OffScript {
    enum class Outcome { End, PowerOn, Error };
    Outcome outcome = Outcome::End;
    std::size_t next = 0;      // with PowerOn: the command after it
    std::int64_t localMs = 0;  // the phone's local time then
    std::string error;         // with Error: "NAME:LINE: problem"
};
OffScript RunWhileOff(const std::vector<ScriptCommand>& commands, std::size_t next,
                      std::optional<unsigned long long> waitLeft, std::int64_t localMs,
                      const std::string& name);

}  // namespace platform
