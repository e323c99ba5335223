/*
 * Carries out the commands in order from first_, handing each to the target or the clock, and ends
 * at the first error. Time passes in Pause, which also watches for the phone going down and calls
 * Answer; Answer presses its keys with Pause in turn. When a wait or the check before a command
 * finds the phone down, stopped_ keeps the place, which ResumeAt can give to a later run before
 * Run is called.
 */
#include "platform/host/script_runner.h"

#include <utility>

#include "platform/kernel/clock.h"
#include "winbase.h"

namespace platform {

void ScriptRunner::ResumeAt(std::size_t first, std::optional<unsigned long long> firstWait) {
    first_ = first;
    firstWait_ = firstWait;
}

bool ScriptRunner::Pause(unsigned long long ms, unsigned long long& left) {
    Clock& clock = Clock::Instance();
    std::unique_lock lock(clock.Lock());
    // The end is fixed once, so answering uses up the wait: one answer key at 50 ms takes 100 ms
    // of a 1000 ms wait.
    const PhoneMs end = clock.Now() + ms;
    for (;;) {
        clock.Wait(
            lock, [this] { return Down() || Due(); }, end);
        if (Down() || !Due() || clock.Now() >= end) break;
        // Answer calls Pause, which takes this same lock, so it is let go first.
        lock.unlock();
        const bool on = Answer();
        lock.lock();
        if (!on) break;
    }
    if (!Down()) return true;
    const PhoneMs now = clock.Now();
    // Down 400 ms into a 1000 ms wait leaves 600; a wait already past its end leaves 0.
    left = now < end ? end - now : 0;
    return false;
}

bool ScriptRunner::Answer() {
    // The keys of an answer are pressed as a finger would, without answering again inside.
    const auto due = std::exchange(due_, nullptr);
    bool on = true;
    unsigned long long left = 0;
    for (unsigned vk : answer_) {
        target_.Key(vk, true);
        on = Pause(keyPressMs_, left);
        // Let go before `on` is looked at, so the key does not stay down when the phone does.
        target_.Key(vk, false);
        if (!on || !Pause(keyPressMs_, left)) {
            on = false;
            break;
        }
    }
    due_ = due;
    return on;
}

std::string ScriptRunner::Run() {
    for (std::size_t i = first_; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        {
            std::lock_guard guard(Clock::Instance().Lock());
            if (Down()) {
                // This command has not begun, so a shortened first wait is passed on whole.
                stopped_ = Stop{i, i == first_ ? firstWait_ : std::nullopt};
                return "";
            }
        }
        std::string error;
        unsigned long long left = 0;
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                if (!Pause(i == first_ && firstWait_ ? *firstWait_ : c.milliseconds, left)) {
                    stopped_ = Stop{i, left};
                    return "";
                }
                break;
            case ScriptCommand::Kind::Key:
                for (unsigned vk : c.keys) {
                    target_.Key(vk, true);
                    const bool held = Pause(keyPressMs_, left);
                    target_.Key(vk, false);
                    if (!held || !Pause(keyPressMs_, left)) {
                        // After the last command this equals the size, and a run resumed there
                        // does nothing.
                        stopped_ = Stop{i + 1, std::nullopt};
                        return "";
                    }
                }
                break;
            case ScriptCommand::Kind::KeyDown:
                target_.Key(c.keys.front(), true);
                break;
            case ScriptCommand::Kind::KeyUp:
                target_.Key(c.keys.front(), false);
                break;
            case ScriptCommand::Kind::Time:
                Clock::Instance().SetLocal(c.time);
                break;
            case ScriptCommand::Kind::Screenshot:
                error = target_.Screenshot(c.text);
                break;
            case ScriptCommand::Kind::Windows:
                error = target_.DumpWindows(c.text);
                break;
            case ScriptCommand::Kind::Run:
                error = target_.RunProgram(c.text);
                break;
            case ScriptCommand::Kind::Quit:
                // stopped_ stays empty, which tells quitting from going down.
                return "";
            case ScriptCommand::Kind::PowerOn:
                error = "the phone is on: poweron turns on a phone that is off";
                break;
        }
        if (!error.empty()) return name_ + ":" + std::to_string(c.line) + ": " + error;
    }
    return "";
}

}  // namespace platform
