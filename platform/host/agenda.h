#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/event_story.h"
#include "platform/kernel/local_time.h"

namespace platform {

// `orlivan agenda [--device DIR] [--from YYYY-MM-DDTHH:MM:SS] [--days N] [--json]`: what
// the program on the device would do over the coming days. The program itself runs on a
// copy of the device, headless, silent and in virtual time, and the agenda tells what its
// event log holds; the device is never changed. Returns the exit status.
int RunAgenda(const std::vector<std::string>& args);

const char* AgendaUsage();

// What the program on the device in `device` does from `from` for `seconds`, run on a copy
// of it as the agenda runs it; nullopt with a one-line `error` when that cannot be done.
std::optional<std::vector<Happening>> LookAhead(const std::filesystem::path& device,
                                                LocalDateTime from, long long seconds,
                                                std::string& error);

}  // namespace platform
