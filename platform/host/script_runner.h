#pragma once

#include <functional>
#include <optional>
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
    // Starts the program with `commandLine` on this device and waits until the started
    // process has ended, or has settled: it has shown its first window and the phone is idle.
    virtual std::string RunProgram(const std::string& commandLine) = 0;
};

// Runs a script's commands on the calling platform thread, in virtual time.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, std::string name, ScriptTarget& target)
        : commands_(std::move(commands)), name_(std::move(name)), target_(target) {}

    // Where the run begins: at command `first`, a wait there lasting `firstWait` ms (when
    // given) instead of its own time: a run that goes on after the phone has booted again.
    void ResumeAt(std::size_t first, std::optional<unsigned long long> firstWait);
    // How long `key` holds each key down, and waits after letting it go (50 ms, as a
    // finger would, which keeps presses apart in the event log).
    void HoldKeysFor(unsigned long long ms) { keyPressMs_ = ms; }
    // The run stops as soon as `down()` holds (it is asked with the clock's lock held,
    // whenever the run waits and before each command): the phone is going down.
    void StopWhen(std::function<bool()> down) { down_ = std::move(down); }
    // While the run waits, the phone is answered: whenever `due()` holds (asked as `down`
    // is), the keys of `answer` are pressed, and the wait goes on.
    void AnswerWhen(std::function<bool()> due, std::vector<unsigned> answer) {
        due_ = std::move(due);
        answer_ = std::move(answer);
    }

    // Returns "" when the last command ran (or `quit`), or when the phone went down, else
    // "NAME:LINE: problem".
    std::string Run();

    // Where a run stopped because the phone went down: the next command to carry out and,
    // when the phone went down during that wait, what is left of it. A command cut short
    // otherwise (the keys of `key`) is not carried out again.
    struct Stop {
        std::size_t next = 0;
        std::optional<unsigned long long> waitLeft;
    };
    const std::optional<Stop>& stopped() const { return stopped_; }

private:
    // Waits `ms` of phone time; false, with what is left, when the phone goes down first.
    bool Pause(unsigned long long ms, unsigned long long& left);
    bool Down() const { return down_ && down_(); }
    bool Due() const { return due_ && due_(); }
    // Presses the keys of the answer; false when the phone went down meanwhile.
    bool Answer();

    std::vector<ScriptCommand> commands_;
    std::string name_;
    ScriptTarget& target_;
    std::size_t first_ = 0;
    std::optional<unsigned long long> firstWait_;
    unsigned long long keyPressMs_ = 50;
    std::function<bool()> down_;
    std::function<bool()> due_;
    std::vector<unsigned> answer_;
    std::optional<Stop> stopped_;
};

}  // namespace platform
