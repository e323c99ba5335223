#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A phone running headless in real time in a process of its own, as a user leaves one
// running; killed with this object. Its event log is `events()`.
class RunningPhone {
public:
    RunningPhone(const std::filesystem::path& device, const std::filesystem::path& events,
                 const std::vector<std::string>& more = {});
    ~RunningPhone();
    RunningPhone(const RunningPhone&) = delete;
    RunningPhone& operator=(const RunningPhone&) = delete;

    // Waits (a generous while: the machine may be busy) until the program's main window is
    // shown; false when it never is.
    bool AwaitProgram() const;
    const std::filesystem::path& events() const { return events_; }
    pid_t pid() const { return pid_; }

private:
    std::filesystem::path events_;
    pid_t pid_ = -1;
};

}  // namespace testing_support
