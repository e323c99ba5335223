#pragma once

#include <atomic>
#include <string>

#include "platform/host/script_runner.h"
#include "wintypes.h"

namespace platform {

// What a script drives on this phone: its keypad, its screen, the window dump and the
// program's starts.
class PhoneScriptTarget : public ScriptTarget {
public:
    // `programThread`: the thread the program on the screen runs on, once it runs.
    explicit PhoneScriptTarget(const std::atomic<DWORD>& programThread)
        : programThread_(programThread) {}

    void Key(unsigned vk, bool down) override;
    std::string Screenshot(const std::string& file) override;
    std::string DumpWindows(const std::string& file) override;
    // As tapping the program's icon: on a screen without the program (it has ended, or the
    // phone booted without it) the program comes up there, and the run goes on once it has
    // ended or has settled: it has shown its first window and the phone is idle. Otherwise
    // it is another process of the program, which the run waits out.
    std::string RunProgram(const std::string& commandLine) override;

private:
    void AwaitProgramSettled();
    bool ProgramWindowShown() const;

    const std::atomic<DWORD>& programThread_;
};

}  // namespace platform
