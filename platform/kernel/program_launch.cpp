/*
 * Starts another run of the program and hands it this process's state through environment
 * variables. StartProgramProcess combines the stored settings with a process number from the
 * session and passes the launch to ProcessLauncher; in the child, ReadInheritedLaunch parses the
 * same variables back. SetProgramLaunchSettings has to come first, because without an executable
 * and a session nothing is started.
 */
#include "platform/kernel/program_launch.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "platform/hardware/event_log.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/tick_count.h"
#include "platform/kernel/utf_convert.h"

namespace platform {

namespace {

ProgramLaunchSettings g_settings;

// Parent and child both use these names, so a change to the text of any value must be made in the
// writer and the reader together.
constexpr const char* kProcessVar = "ORLIVAN_PHONE_PROCESS";
constexpr const char* kClockVar = "ORLIVAN_PHONE_CLOCK";
constexpr const char* kTicksVar = "ORLIVAN_PHONE_TICKS";
constexpr const char* kEventsVar = "ORLIVAN_PHONE_EVENTS";

}  // namespace

void SetProgramLaunchSettings(ProgramLaunchSettings settings) { g_settings = std::move(settings); }

std::optional<DWORD> StartProgramProcess(std::u16string_view phonePath,
                                         std::u16string_view commandLine) {
    if (g_settings.executable.empty() || g_settings.session == nullptr) return std::nullopt;
    ProcessLauncher::Launch launch;
    launch.processId = g_settings.session->AllocateProcessId();
    launch.phonePath = phonePath;
    launch.arguments = commandLine;
    launch.argv.push_back(g_settings.executable);
    launch.argv.insert(launch.argv.end(), g_settings.hostOptions.begin(),
                       g_settings.hostOptions.end());
    // Splits at whitespace alone and gives quotes no meaning: `-a "b c"` becomes the three words
    // `-a`, `"b` and `c"`.
    std::istringstream words(ToUtf8(commandLine));
    for (std::string w; words >> w;) launch.argv.push_back(w);

    const Clock& clock = Clock::Instance();
    launch.environment.push_back(std::string(kProcessVar) + "=" + std::to_string(launch.processId));
    // The mode word and its blank come before the milliseconds, as in "virtual 5000".
    launch.environment.push_back(std::string(kClockVar) + "=" +
                                 (clock.IsVirtual() ? "virtual " : "real ") +
                                 std::to_string(clock.LocalNow().ms));
    launch.environment.push_back(std::string(kTicksVar) + "=" + std::to_string(TickCount()));
    launch.environment.push_back(std::string(kEventsVar) + "=" + EventLog::Instance().target());
    if (!ProcessLauncher::Instance().Start(launch)) return std::nullopt;
    return launch.processId;
}

std::optional<InheritedLaunch> ReadInheritedLaunch() {
    const char* process = std::getenv(kProcessVar);
    const char* clockText = std::getenv(kClockVar);
    // Both variables are needed; with either one absent the process counts as not started by a
    // parent.
    if (process == nullptr || clockText == nullptr) return std::nullopt;
    InheritedLaunch inherited;
    const std::string_view p = process;
    if (std::from_chars(p.data(), p.data() + p.size(), inherited.processId).ec != std::errc())
        return std::nullopt;
    std::string_view c = clockText;
    if (c.starts_with("virtual ")) {
        inherited.virtualClock = true;
        // Drops the eight characters of "virtual ", so "virtual 5000" leaves "5000" for
        // from_chars; "real " takes five.
        c.remove_prefix(8);
    } else if (c.starts_with("real ")) {
        c.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    if (std::from_chars(c.data(), c.data() + c.size(), inherited.localMs).ec != std::errc())
        return std::nullopt;
    if (const char* events = std::getenv(kEventsVar)) inherited.events = events;
    // Without a readable count the child's ticks start from 0, as before a boot.
    if (const char* ticks = std::getenv(kTicksVar)) {
        const std::string_view t = ticks;
        // On failure from_chars leaves ticks unchanged, so the result needs no check.
        std::from_chars(t.data(), t.data() + t.size(), inherited.ticks);
    }
    return inherited;
}

}  // namespace platform
