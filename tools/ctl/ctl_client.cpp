/*
 * Runs one command against a phone over a Unix stream socket in the device directory and turns the
 * answer into an exit status. RunControl splits the options from the command words, makes a
 * screenshot or window dump path absolute, joins the words into one line, connects and sends it.
 * It then copies answer lines to `out` until a closing line arrives. Help, the version and
 * malformed command lines are settled before connecting, so they need no running phone.
 */
#include "tools/ctl/ctl_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/hardware/device_directory.h"
#include "platform/host/control_server.h"
#include "platform/host/script.h"
#include "platform/host/socket_send.h"

namespace ctltool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "orlivan-ctl 0.1.0";

// The socket of the phone on `device`; -1 with `error` when none listens there.
int Connect(const fs::path& device, std::string& error) {
    const fs::path socket = device / "run" / platform::kControlSocketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `>=` keeps one byte for the terminating NUL, which the strcpy below relies on: a path
    // exactly as long as sun_path is already refused.
    if (socket.native().size() >= sizeof address.sun_path) {
        error = "the device's path is too long for its socket: " + socket.string();
        return -1;
    }
    std::strcpy(address.sun_path, socket.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // Saved before close(), which may overwrite errno.
    const int why = errno;
    if (fd >= 0) ::close(fd);
    // ENOENT means there is no socket file; ECONNREFUSED means the file exists but nobody listens
    // on it, as after a process that ended without removing it.
    error = why == ENOENT || why == ECONNREFUSED
                ? "no phone is running on " + device.string()
                : "cannot reach the phone on " + device.string() + ": " + std::strerror(why);
    return -1;
}

// The file a screenshot or a window dump goes to is the user's: relative to where
// orlivan-ctl runs, not to where the phone does.
void AnchorFile(std::vector<std::string>& words) {
    // Only the exact form of command plus one file is touched; with any other word count the words
    // go out as typed.
    if (words.size() != 2 || (words[0] != "screenshot" && words[0] != "windows")) return;
    std::error_code ec;
    const fs::path absolute = fs::absolute(words[1], ec);
    if (!ec) words[1] = absolute.string();
}

}  // namespace

std::string ControlUsage() {
    return std::string(
               "usage: orlivan-ctl [--device DIR] COMMAND [WORDS]\n"
               "  sends COMMAND to the phone running on the device (default $ORLIVAN_DEVICE,\n"
               "  else $XDG_DATA_HOME/orlivan/device), in real time, and prints its answer.\n"
               "  Exit status: 0 done, 1 the command failed, 2 no phone runs on the device.\n"
               "  --version  the version\n\n") +
           platform::ScriptUsage() + platform::ControlCommandsHelp();
}

int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> device;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The first command word ends option parsing, so a later word that starts with '-' belongs
        // to the command.
        if (!words.empty()) {
            words.push_back(a);
        } else if (a == "--device" && i + 1 < args.size() && !args[i + 1].empty()) {
            device = args[++i];
        } else if (a.starts_with("--device=") && a.size() > 9) {
            // "--device=" is 9 characters; with nothing after it the argument falls through to the
            // unknown option error, as does a final "--device" without a value.
            device = a.substr(9);
        } else if (a == "--help" || a == "-h") {
            words = {"help"};
        } else if (a == "--version") {
            out << kVersion << "\n";
            return 0;
        } else if (a.starts_with("-")) {
            err << "orlivan-ctl: unknown option " << a << " (see orlivan-ctl help)\n";
            return 1;
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) {
        err << "orlivan-ctl: no command (see orlivan-ctl help)\n";
        return 1;
    }
    if (words.size() == 1 && words[0] == "help") {
        out << ControlUsage();
        return 0;
    }
    AnchorFile(words);
    std::string line;
    for (const std::string& w : words) {
        // The newline ends the command on the socket, so one inside a word would split it in two.
        if (w.find('\n') != std::string::npos) {
            err << "orlivan-ctl: a command is one line\n";
            return 1;
        }
        // Words are joined by single spaces, so quoting from the caller's shell is lost: "a b" as
        // one argument arrives as two words.
        line += (line.empty() ? "" : " ") + w;
    }

    const fs::path dir = device ? fs::path(*device) : platform::DefaultDeviceDirectory();
    std::string error;
    const int fd = Connect(dir, error);
    if (fd < 0) {
        err << "orlivan-ctl: " << error << "\n";
        return 2;
    }
    if (!platform::SendWhole(fd, line + "\n")) {
        ::close(fd);
        err << "orlivan-ctl: the phone on " << dir.string() << " went away\n";
        return 2;
    }
    // Whole lines are written as they come (the event log as it happens); the phone's
    // last line, "ok" or "error: PROBLEM", says how the command went.
    std::string pending, last;
    char buffer[4096];
    // Ends at the closing line, or with `last` still empty when the connection closes or fails.
    while (last.empty()) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read may hold several lines or part of one: after "x\no", "x" is printed and "o" waits
        // in `pending` until "k\n" completes "ok".
        for (std::size_t at; last.empty() && (at = pending.find('\n')) != std::string::npos;) {
            std::string text = pending.substr(0, at);
            pending.erase(0, at + 1);
            if (text == "ok" || text.starts_with("error: "))
                last = std::move(text);
            else
                out << text << "\n";
        }
        // Flushed after each read so that a pipe or file sees the lines while the command still
        // runs.
        out.flush();
    }
    ::close(fd);
    if (last == "ok") return 0;
    if (!last.empty()) {
        // Drops the 7 characters of "error: ", leaving the problem itself.
        err << "orlivan-ctl: " << last.substr(7) << "\n";
        return 1;
    }
    // No closing line came, so whether the command took effect is unknown; the status is 2, as for
    // a phone that isn't running.
    err << "orlivan-ctl: the phone on " << dir.string() << " went away\n";
    return 2;
}

}  // namespace ctltool
