// orlivan-ctl: drives a running phone from outside.
#include <iostream>
#include <string>
#include <vector>

#include "tools/ctl/ctl_client.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ctltool::RunControl(args, std::cout, std::cerr);
}
