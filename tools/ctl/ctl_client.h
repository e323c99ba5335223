#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ctltool {

// `orlivan-ctl [--device DIR] COMMAND [WORDS]`: sends COMMAND to the phone running on the
// device and writes what it answers. Returns 0 when the command was done, 1 when it failed
// or was wrong (one line on `err`), 2 when no phone runs on the device.
int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ControlUsage();

}  // namespace ctltool
