// The phone running the program.
#include <string>
#include <vector>

#include "app/win_main.h"
#include "platform/host/agenda.h"
#include "platform/host/history.h"
#include "platform/host/phone_run.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "agenda")
        return platform::RunAgenda({args.begin() + 1, args.end()});
    if (!args.empty() && args.front() == "history")
        return platform::RunHistory({args.begin() + 1, args.end()});
    return platform::RunPhone(args, platform::ProgramImage{WinMain, &orlivan::ProgramResources()});
}
