// The phone running the program, with the program's launcher among the phone's programs.
#include <malloc.h>

#include <string>
#include <vector>

#include "app/win_main.h"
#include "platform/hardware/device_directory.h"
#include "platform/host/agenda.h"
#include "platform/host/history.h"
#include "platform/host/phone_run.h"
#include "platform/kernel/builtin_programs.h"
#include "resources/program_resources.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
    // The phone's threads take turns and seldom allocate at once: one heap serves them all,
    // where glibc would give each thread an arena of its own, each kept partly filled.
    mallopt(M_ARENA_MAX, 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "agenda")
        return platform::RunAgenda({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "history")
        return platform::RunHistory({args.begin() + 1, args.end()});
    platform::RegisterBuiltinProgram(
        std::string(platform::kLauncherMarkerName),
        [](std::u16string commandLine) { return StartUpMain(commandLine.c_str()); });
    return platform::RunPhone(args, platform::ProgramImage{WinMain, &orlivan::ProgramResources()});
}
