#include "platform/host/phone_script_target.h"

#include <fstream>

#include "platform/host/phone_screen.h"
#include "platform/host/process_resources.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "platform/kernel/program_location.h"
#include "platform/kernel/utf_convert.h"
#include "platform/shell/screen_program.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "winbase.h"
#include "winuser.h"

namespace platform {

namespace {

// Lets every thread of the phone that can run at this moment have its turns until none
// can. Time stands still meanwhile, as it does while another process of the phone runs;
// this thread gives up its turn and waits as a host thread would.
void LetThePhoneSettle() {
    Clock& clock = Clock::Instance();
    clock.ChildStarted();
    clock.DetachThread();
    clock.AwaitIdle([] { return false; });
    clock.AttachThread();
    clock.ChildEnded();
}

}  // namespace

void PhoneScriptTarget::Key(unsigned vk, bool down) { PressKey(vk, down, KeySource::Keypad); }

std::string PhoneScriptTarget::Screenshot(const std::string& file) {
    if (!WritePhoneScreenshot(file)) return "cannot write " + file;
    return "";
}

std::string PhoneScriptTarget::DumpWindows(const std::string& file) {
    nlohmann::ordered_json dump = WindowManager::Instance().DumpWindows();
    dump["resources"] = ProcessResources();
    const std::string text =
        dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::ofstream out(file, std::ios::binary);
    if (!(out << text) || !out.flush()) return "cannot write " + file;
    return "";
}

std::string PhoneScriptTarget::RunProgram(const std::string& commandLine) {
    // As a user taps the icon: on a phone that has done what it was doing, such as starting
    // the program on its screen. Otherwise another process could start before that program
    // has made itself known, and be taken for the first.
    LetThePhoneSettle();
    if (ScreenProgram::Instance().Start(ToUtf16(commandLine))) {
        AwaitProgramSettled();
        return "";
    }
    const auto id = StartProgramProcess(kProgramFile, ToUtf16(commandLine));
    if (!id) return "the program could not be started";
    ProcessLauncher::Instance().WaitFor(*id);
    return "";
}

void PhoneScriptTarget::AwaitProgramSettled() {
    const ScreenProgram& program = ScreenProgram::Instance();
    for (;;) {
        LetThePhoneSettle();
        if (!program.Running() || ProgramWindowShown()) return;
        // Nothing shown yet: the program waits for its time to come.
        Sleep(1);
    }
}

bool PhoneScriptTarget::ProgramWindowShown() const {
    struct Search {
        DWORD thread;
        bool shown = false;
    } search{programThread_.load()};
    EnumWindows(
        [](HWND window, LPARAM found) {
            auto& s = *reinterpret_cast<Search*>(found);
            s.shown =
                GetWindowThreadProcessId(window, nullptr) == s.thread && IsWindowVisible(window);
            return s.shown ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

}  // namespace platform
