#include "platform/host/script_runner.h"

#include "platform/kernel/clock.h"
#include "winbase.h"

namespace platform {

namespace {

// A key held for a moment, as a finger would; keeps presses apart in the event log.
constexpr DWORD kKeyPressMs = 50;

void SleepLong(unsigned long long ms) {
    while (ms > 0) {
        const DWORD step = ms > 0x7FFFFFFFull ? 0x7FFFFFFFu : static_cast<DWORD>(ms);
        Sleep(step);
        ms -= step;
    }
}

}  // namespace

std::string ScriptRunner::Run() {
    for (const ScriptCommand& c : commands_) {
        std::string error;
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                SleepLong(c.milliseconds);
                break;
            case ScriptCommand::Kind::Key:
                for (unsigned vk : c.keys) {
                    target_.Key(vk, true);
                    Sleep(kKeyPressMs);
                    target_.Key(vk, false);
                    Sleep(kKeyPressMs);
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
                return "";
        }
        if (!error.empty()) return name_ + ":" + std::to_string(c.line) + ": " + error;
    }
    return "";
}

}  // namespace platform
