// The phone running the program.
#include <string>
#include <vector>

#include "platform/host/phone_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return platform::RunPhone(args, platform::ProgramImage{});
}
