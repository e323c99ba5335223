#pragma once

#include <string>
#include <vector>

namespace platform {

// `orlivan agenda [--device DIR] [--from YYYY-MM-DDTHH:MM:SS] [--days N] [--json]`: what
// the program on the device would do over the coming days. The program itself runs on a
// copy of the device, headless, silent and in virtual time, and the agenda tells what its
// event log holds; the device is never changed. Returns the exit status.
int RunAgenda(const std::vector<std::string>& args);

const char* AgendaUsage();

}  // namespace platform
