#include "platform/host/phone_script_target.h"

#include <fstream>

#include "platform/host/phone_screen.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/text_encoding.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"

namespace platform {

void PhoneScriptTarget::Key(unsigned vk, bool down) { PressKey(vk, down, KeySource::Keypad); }

std::string PhoneScriptTarget::Screenshot(const std::string& file) {
    if (!WritePhoneScreenshot(file)) return "cannot write " + file;
    return "";
}

std::string PhoneScriptTarget::DumpWindows(const std::string& file) {
    const std::string text = WindowManager::Instance().DumpWindows().dump(
                                 2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                             "\n";
    std::ofstream out(file, std::ios::binary);
    if (!(out << text) || !out.flush()) return "cannot write " + file;
    return "";
}

std::string PhoneScriptTarget::RunProgram(const std::string& commandLine) {
    const auto id = StartProgramProcess(kProgramFile, ToUtf16(commandLine));
    if (!id) return "the program could not be started";
    ProcessLauncher::Instance().WaitFor(*id);
    return "";
}

}  // namespace platform
