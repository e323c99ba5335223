#pragma once

#include <string>

#include "platform/host/script_runner.h"

namespace platform {

// What a script drives on this phone: its keypad, its screen, the window dump and the
// program's starts.
class PhoneScriptTarget : public ScriptTarget {
public:
    void Key(unsigned vk, bool down) override;
    std::string Screenshot(const std::string& file) override;
    std::string DumpWindows(const std::string& file) override;
    std::string RunProgram(const std::string& commandLine) override;
};

}  // namespace platform
