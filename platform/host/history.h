#pragma once

#include <string>
#include <vector>

namespace platform {

// `orlivan history [--device DIR] [--since YYYY-MM-DDTHH:MM:SS] [--json]`: what the phone
// runs of the device did, from its history, told as the agenda tells what will happen,
// with what a jump of the clock made it miss. Returns the exit status.
int RunHistory(const std::vector<std::string>& args);

const char* HistoryUsage();

}  // namespace platform
