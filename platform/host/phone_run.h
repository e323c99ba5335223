#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace platform {

struct ResourceBundle;

// The program the phone runs: its entry and its resources.
struct ProgramImage {
    int (*winMain)(HINSTANCE, HINSTANCE, LPWSTR, int) = nullptr;
    const ResourceBundle* resources = nullptr;
};

// Powers the phone on as the host options say and runs the program (and the script, if
// any). Returns only for --help, --version and options or a device it cannot use (status
// 2); once the phone is on, the process ends with the run, with its exit status.
int RunPhone(const std::vector<std::string>& args, const ProgramImage& program);

}  // namespace platform
