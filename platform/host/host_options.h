#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/local_time.h"

namespace platform {

// What the user asked of this run of the phone, from the words before the program's
// command line.
struct HostOptions {
    std::optional<std::string> device;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    bool pocketPc = false;
    std::optional<int> osMajor;
    std::optional<int> osMinor;
    bool headless = false;
    std::optional<LocalDateTime> clock;
    std::optional<std::string> script;
    std::optional<std::string> events;
    std::optional<std::string> capture;
    bool help = false;
    bool version = false;
    // The program's command line: the remaining words joined with single blanks.
    std::string commandLine;
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // empty when the options are usable
};

HostOptionsResult ParseHostOptions(const std::vector<std::string>& args);

const char* HostUsage();

}  // namespace platform
