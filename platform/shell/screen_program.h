#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "wintypes.h"

namespace platform {

// The program on the phone's screen: the one the process that owns the screen runs on its
// dialog thread. The host starts it with the run's command line; after a boot the shell
// starts it for the first start that names the program's file (a shortcut in the Startup
// folder). While it runs, a start of the program's file is another process of it.
class ScreenProgram {
public:
    using Entry = std::function<DWORD(std::u16string commandLine)>;

    static ScreenProgram& Instance();

    // What runs: set by the host in the process that owns the screen, before any start.
    void SetEntry(Entry entry);
    // Starts the program on a new platform thread with `commandLine`; false when it runs
    // already or there is no entry.
    bool Start(std::u16string_view commandLine);
    bool Running() const;
    bool Started() const;
    // A manual-reset event, set once a started program has ended.
    HANDLE EndedEvent();
    // The exit code of the program that ended, else nullopt.
    std::optional<DWORD> ExitCode() const;

private:
    ScreenProgram() = default;
    static DWORD DialogThread(LPVOID parameter);
    HANDLE EndedEventLocked();

    mutable std::mutex lock_;
    Entry entry_;
    bool running_ = false;
    bool started_ = false;
    std::optional<DWORD> exitCode_;
    HANDLE ended_ = nullptr;
};

}  // namespace platform
