// orlivan-reg: the registry tool of a device directory.
#include <iostream>
#include <string>
#include <vector>

#include "tools/reg/reg_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    regtool::RegTool tool(std::cout, std::cerr, std::cin);
    return tool.Run(args);
}
