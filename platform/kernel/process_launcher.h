#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "wintypes.h"

namespace platform {

// Starts real processes of the phone (another run of the program on the same device) and
// follows them to their end. While any runs, virtual time stands still; `process` events
// record their start and exit.
class ProcessLauncher {
public:
    struct Launch {
        std::vector<std::string> argv;         // host executable first
        std::vector<std::string> environment;  // NAME=value, added to ours
        std::u16string phonePath;              // for the event log
        std::u16string arguments;
        DWORD processId = 0;  // the phone's number for it
    };

    static ProcessLauncher& Instance();

    // False when the process could not be started.
    bool Start(const Launch& launch);
    // A platform wait until process `processId` has ended; its exit code, or -1 if it was
    // never started. The ends of the last kEndsKept processes are kept for it; a phone that
    // runs for months starts thousands, and what ended long before is forgotten (-1).
    int WaitFor(DWORD processId);
    int Running() const;

private:
    ProcessLauncher() = default;
    void Reap(int hostPid, Launch launch);

    static constexpr std::size_t kEndsKept = 64;

    std::map<DWORD, int> exitCodes_;  // guarded by the clock's lock
    std::map<DWORD, bool> running_;
    // Children that have not been counted out, oldest first: their ends are logged in the
    // order they were started, whichever the host saw first.
    std::deque<DWORD> unended_;
    std::deque<DWORD> ended_;  // the processes whose ends are kept, oldest first
};

}  // namespace platform
