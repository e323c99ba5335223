#pragma once

#include <string>
#include <vector>

#include "platform/host/script.h"

namespace platform {

// What a script drives: the phone's keypad, screen, windows and processes.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void Key(unsigned vk, bool down) = 0;
    // Each returns an error line, or "" when done.
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual std::string DumpWindows(const std::string& file) = 0;
    // Starts the program with `commandLine` on this device and waits for it to end.
    virtual std::string RunProgram(const std::string& commandLine) = 0;
};

// Runs a script's commands on the calling platform thread, in virtual time.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, std::string name, ScriptTarget& target)
        : commands_(std::move(commands)), name_(std::move(name)), target_(target) {}

    // Returns "" when the last command ran (or `quit`), else "NAME:LINE: problem".
    std::string Run();

private:
    std::vector<ScriptCommand> commands_;
    std::string name_;
    ScriptTarget& target_;
};

}  // namespace platform
