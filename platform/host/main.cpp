// The phone running the program, with the program's launcher among the phone's programs.
#include <string>
#include <vector>

#include "app/win_main.h"
#include "platform/hardware/device_directory.h"
#include "platform/host/phone_run.h"
#include "platform/kernel/builtin_programs.h"
#include "resources/program_resources.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::RegisterBuiltinProgram(
        std::string(platform::kLauncherMarkerName),
        [](std::u16string commandLine) { return StartUpMain(commandLine.c_str()); });
    return platform::RunPhone(args, platform::ProgramImage{WinMain, &orlivan::ProgramResources()});
}
