/*
 * Foretells what a device's program will do by running the phone itself on a throwaway copy of the
 * device. RunAgenda parses the words, settles the start time and calls LookAhead, which copies the
 * device into a ScratchFolder, has RunCopy start this same executable headless with a one-line
 * wait script, and turns the event log it leaves into happenings. Problems travel up as one-line
 * texts and end in Refuse. The log has to be read while the ScratchFolder still exists.
 */
#include "platform/host/agenda.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/hardware/device_copy.h"
#include "platform/hardware/device_directory.h"
#include "platform/host/alarm_watch.h"
#include "platform/host/event_story.h"
#include "platform/host/option_word.h"
#include "platform/kernel/local_time.h"

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultDays = 7;
constexpr int kMostDays = 366;

// An unset device or start time stays nullopt here; RunAgenda fills in the default directory and
// the host's present time.
struct AgendaOptions {
    std::optional<std::string> device;
    std::optional<LocalDateTime> from;
    int days = kDefaultDays;
    bool json = false;
    bool help = false;
};

int Refuse(const std::string& message) {
    std::fprintf(stderr, "orlivan agenda: %s\n", message.c_str());
    return 2;
}

// "--name value" or "--name=value"; an error line, or "" when the words are usable.
std::string ParseAgendaOptions(const std::vector<std::string>& args, AgendaOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // References, not a structured binding: clang 14, which builds the fuzzers, lets no
        // lambda capture one.
        const OptionWord word = SplitOptionWord(args[i]);
        const std::string& name = word.name;
        const std::optional<std::string>& value = word.value;
        // Moves i past the word it takes, so each option calls it once. With "--days=3" the value
        // is in the word itself and i stays; with "--days 3" the next word is consumed, whatever
        // it looks like.
        const auto take = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (name == "--json" || name == "--help" || name == "-h") {
            if (value) return "option " + name + " takes no value";
            (name == "--json" ? o.json : o.help) = true;
        } else if (name == "--device") {
            const auto v = take();
            if (!v || v->empty()) return "option --device needs a directory";
            o.device = *v;
        } else if (name == "--from") {
            const auto v = take();
            if (v) o.from = LocalDateTime::Parse(*v);
            if (!o.from)
                return "option --from expects YYYY-MM-DDTHH:MM:SS, not \"" + v.value_or("") + "\"";
        } else if (name == "--days") {
            const auto v = take().value_or("");
            // from_chars stops at the first character that is no digit, so the end check is what
            // refuses "7x"; "0" and "367" parse but fall outside the range.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.days);
            if (v.empty() || ec != std::errc() || end != v.data() + v.size() || o.days < 1 ||
                o.days > kMostDays)
                return "option --days expects a number of days from 1 to " +
                       std::to_string(kMostDays) + ", not \"" + v + "\"";
        } else {
            return "unknown option " + name;
        }
    }
    return "";
}

std::string SelfExecutable() {
    std::error_code ec;
    // The link names the file this process was started from, so the copy runs the same program
    // whatever the working directory or PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// A folder of its own for the copy, removed with this object.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR counts only as an absolute path; unset, empty or relative, it gives way to /tmp.
        std::string pattern =
            (tmp != nullptr && *tmp == '/' ? std::string(tmp) : std::string("/tmp")) +
            "/orlivan-agenda-XXXXXX";
        // mkdtemp writes the chosen name over the X's in pattern, so path_ is taken afterwards. On
        // failure path_ stays empty, which LookAhead checks.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A second object with the same path would remove the folder while the first still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs the phone on the copy in `device` for `seconds` of virtual time from `from`, its
// event log into `events`; its exit status, or an error line.
std::string RunCopy(const fs::path& device, LocalDateTime from, long long seconds,
                    const fs::path& events) {
    // Beside the copied device, not inside it, so the program finds nothing extra there; it goes
    // with the scratch folder.
    const fs::path script = device.parent_path() / "agenda.script";
    {
        std::ofstream out(script);
        out << "wait " << seconds << "\n";
        if (!out.flush()) return "cannot write " + script.string();
    }
    const std::string self = SelfExecutable();
    if (self.empty()) return "cannot find the running executable";
    // The first 19 characters are date and time to the second, as in 2024-05-01T08:30:00.
    const std::string clock = from.ToString().substr(0, 19);
    std::vector<std::string> words = {self,       "--device",     device.string(), "--headless",
                                      "--clock",  clock,          "--script",      script.string(),
                                      "--events", events.string()};
    // These pointers lead into the strings of words, which must stay unchanged until the spawn;
    // the null ends the list. envp relies on env in the same way.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::vector<std::string> env = {std::string(kAgendaVar) + "=1"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // kAgendaVar has this prefix too, so an inherited value is dropped and the one set above
        // is the only one. Settings meant for the calling phone do not reach the copy.
        if (!entry.starts_with("ORLIVAN_PHONE_")) env.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Silent: the phone's own words go nowhere; its errors still reach the user.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return "cannot start the copy of the phone";
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only then is it repeated.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return "lost the copy of the phone";
    }
    // The exit status means something only after WIFEXITED, hence the order of the tests here and
    // in the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the copy of the phone failed (" +
               (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                  : std::string("killed by a signal")) +
               ")";
    return "";
}

}  // namespace

std::optional<std::vector<Happening>> LookAhead(const fs::path& device, LocalDateTime from,
                                                long long seconds, std::string& error) {
    // Declared first, so it is destroyed last: the folder goes after the log stream is closed, on
    // the error returns as well.
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        error = "cannot make a folder for the copy of the device";
        return std::nullopt;
    }
    const fs::path copy = scratch.path() / "device";
    // A value here is the problem's text; nullopt means the copy was made.
    if (auto copied = CopyDevice(device, copy)) {
        error = *copied;
        return std::nullopt;
    }
    const fs::path events = scratch.path() / "events.jsonl";
    error = RunCopy(copy, from, seconds, events);
    if (!error.empty()) return std::nullopt;
    std::ifstream in(events);
    return TellEvents(ReadToldEventLines(in));
}

const char* AgendaUsage() {
    return "usage: orlivan agenda [--device DIR] [--from YYYY-MM-DDTHH:MM:SS] [--days N] [--json]\n"
           "  what the program on the device would do over the next N days (default 7) from\n"
           "  --from (default now): its chimes with their words, alarms, countdowns and what\n"
           "  they do, grouped by day; --json gives JSON lines. The program runs on a copy of\n"
           "  the device, in virtual time and silent: the device itself is never changed.\n";
}

int RunAgenda(const std::vector<std::string>& args) {
    AgendaOptions options;
    if (const std::string error = ParseAgendaOptions(args, options); !error.empty())
        return Refuse(error + " (see orlivan agenda --help)");
    // Reached only when every word was usable, so --help beside an unknown option is still
    // refused.
    if (options.help) {
        std::fputs(AgendaUsage(), stdout);
        return 0;
    }
    const fs::path device = options.device ? fs::path(*options.device) : DefaultDeviceDirectory();
    LocalDateTime from = options.from.value_or(LocalDateTime::HostNow());
    // Rounds down to a whole second, since the copy's clock is given only seconds: 12345 ms
    // becomes 12000. Heading and run then start at the same moment.
    from.ms -= from.ms % 1000;

    std::string error;
    // Days are spans of 24 hours from the start, not calendar days: 7 days are 604800 seconds.
    const auto happenings =
        LookAhead(device, from, static_cast<long long>(options.days) * 86400, error);
    if (!happenings) return Refuse(error);
    // With --json the heading is left out, so that standard output holds nothing but what
    // PrintHappenings writes.
    if (!options.json) {
        std::printf("What the program on %s does from %s for %d day%s:\n\n", device.c_str(),
                    from.ToString().substr(0, 19).c_str(), options.days,
                    options.days == 1 ? "" : "s");
        if (happenings->empty()) std::puts("  nothing happens.");
        // The heading goes through stdio and the rest through std::cout; flushing between them
        // keeps their order.
        std::fflush(stdout);
    }
    PrintHappenings(std::cout, *happenings, options.json);
    std::cout.flush();
    // Status 1 means the output could not be written, as opposed to the 2 of Refuse.
    return std::cout ? 0 : 1;
}

}  // namespace platform
