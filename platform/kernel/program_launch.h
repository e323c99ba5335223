#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace platform {

class DeviceSession;

// How this binary starts another process of the program on the same device: set once by
// the host at start.
struct ProgramLaunchSettings {
    std::string executable;                // the running binary
    std::vector<std::string> hostOptions;  // --device DIR, --headless, the model overrides
    DeviceSession* session = nullptr;      // gives out the new process's number
};

void SetProgramLaunchSettings(ProgramLaunchSettings settings);

// Starts the program again with `commandLine` (its words separated by blanks), as the
// phone path `phonePath` names it. The child continues this process's clock, event log
// and model. Returns the new process's number, or nullopt when it could not start.
std::optional<DWORD> StartProgramProcess(std::u16string_view phonePath,
                                         std::u16string_view commandLine);

// What a child reads back from its environment: set when this process was started by
// StartProgramProcess.
struct InheritedLaunch {
    DWORD processId = 0;
    bool virtualClock = false;
    std::int64_t localMs = 0;  // the phone's local time when the parent started it
    DWORD ticks = 0;           // the parent's GetTickCount then
    std::string events;        // the parent's event log target, "" for none
};
std::optional<InheritedLaunch> ReadInheritedLaunch();

}  // namespace platform
