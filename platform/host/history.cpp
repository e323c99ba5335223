/*
 * Prints what the phone on a device did. RunHistory reads the options, has TellEvents turn the
 * stored event lines into happenings, drops those before the time asked for and prints the rest as
 * text or JSON lines. The exit status is 2 for a bad option, 1 when the output cannot be written
 * and 0 otherwise.
 */
#include "platform/host/history.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/hardware/device_directory.h"
#include "platform/host/event_story.h"
#include "platform/host/option_word.h"
#include "platform/host/phone_history.h"
#include "platform/kernel/local_time.h"

namespace platform {

namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "orlivan history: %s (see orlivan history --help)\n", message.c_str());
    return 2;
}

}  // namespace

const char* HistoryUsage() {
    return "usage: orlivan history [--device DIR] [--since YYYY-MM-DDTHH:MM:SS] [--json]\n"
           "  what the phone did on the device (since the time given), as the agenda tells\n"
           "  it, with what a jump of its clock made it miss; from $XDG_STATE_HOME/orlivan/\n"
           "  (default ~/.local/state/orlivan/).\n";
}

int RunHistory(const std::vector<std::string>& args) {
    std::optional<std::string> device;
    std::optional<LocalDateTime> since;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value] = SplitOptionWord(args[i]);
        // A value not given in the option's own word is taken from the next one, and ++i keeps
        // that word from being read as an option.
        if (!value && (name == "--device" || name == "--since") && i + 1 < args.size())
            value = args[++i];
        if (name == "--help" || name == "-h") {
            std::fputs(HistoryUsage(), stdout);
            return 0;
        } else if (name == "--json" && !value) {
            json = true;
        } else if (name == "--device") {
            if (!value || value->empty()) return Refuse("option --device needs a directory");
            device = *value;
        } else if (name == "--since") {
            if (value) since = LocalDateTime::Parse(*value);
            if (!since)
                return Refuse("option --since expects YYYY-MM-DDTHH:MM:SS, not \"" +
                              value.value_or("") + "\"");
        } else {
            // A --json that carries a value ends up here too.
            return Refuse("unknown option " + name);
        }
    }
    const std::filesystem::path dir =
        device ? std::filesystem::path(*device) : DefaultDeviceDirectory();
    // The whole log is told before it is cut by time, because a happening can depend on earlier
    // lines, such as the alarm window that keeps a sound from being told as a chime.
    std::vector<Happening> happenings = TellEvents(ReadHistory(dir), true);
    if (since) {
        // Times are compared as text, which works because they run from year to milliseconds in
        // fixed widths; a happening at exactly this time stays.
        const std::string from = since->ToString();
        std::erase_if(happenings, [&](const Happening& h) { return h.t < from; });
    }
    if (!json) {
        std::printf("What the phone on %s did%s:\n\n", dir.c_str(),
                    since ? (" since " + since->ToString().substr(0, 19)).c_str() : "");
        if (happenings.empty()) std::puts("  nothing is known.");
        std::fflush(stdout);
    }
    PrintHappenings(std::cout, happenings, json);
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace platform
