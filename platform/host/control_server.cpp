#include "platform/host/control_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/hardware/event_log.h"
#include "platform/host/phone_script_target.h"
#include "platform/host/phone_status.h"
#include "platform/host/script.h"
#include "platform/host/script_runner.h"
#include "platform/host/socket_send.h"
#include "platform/kernel/clock.h"

namespace platform {

namespace {

// How often a follower that has nothing to send looks whether its client is still there.
constexpr int kFollowPollMs = 200;

// One line from the client, without its line break; nullopt when it went away first, or
// sent more than a line may hold (then `tooLong`).
std::optional<std::string> ReadLine(int fd, bool& tooLong) {
    std::string line;
    char c = 0;
    for (;;) {
        const ssize_t got = ::recv(fd, &c, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        if (c == '\n') break;
        if (line.size() >= kControlLineMax) {
            tooLong = true;
            return std::nullopt;
        }
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The client hung up (or sent something, which a follower does not expect).
bool ClientGone(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0;
}

// `events --follow`: the event log's lines as they are written, until the client goes.
void FollowEvents(int fd) {
    std::mutex lock;
    std::condition_variable more;
    std::deque<std::string> lines;
    const int listener = EventLog::Instance().Listen(
        [&](const std::string& text, std::string_view, const nlohmann::ordered_json&) {
            {
                std::lock_guard guard(lock);
                lines.push_back(text);
            }
            more.notify_one();
        });
    for (bool open = true; open;) {
        std::deque<std::string> batch;
        {
            std::unique_lock guard(lock);
            more.wait_for(guard, std::chrono::milliseconds(kFollowPollMs),
                          [&] { return !lines.empty(); });
            batch.swap(lines);
        }
        std::string text;
        for (const std::string& line : batch) text += line + "\n";
        open = (text.empty() || SendWhole(fd, text)) && !ClientGone(fd);
    }
    EventLog::Instance().StopListening(listener);
}

// A script's command, as a script would carry it out; "" or the problem.
std::string RunScriptLine(const std::string& line, const std::atomic<DWORD>& programThread) {
    std::istringstream in(line);
    const ScriptParse parse = ParseScript(in, "");
    // The parser names the script and its line: here there is one line of no file.
    const auto Bare = [](const std::string& error) {
        const auto at = error.find(": ");
        return at == std::string::npos ? error : error.substr(at + 2);
    };
    if (!parse.error.empty()) return Bare(parse.error);
    if (parse.commands.empty()) return "no command (see help)";
    for (const ScriptCommand& c : parse.commands) {
        if (c.kind == ScriptCommand::Kind::Quit || c.kind == ScriptCommand::Kind::PowerOn)
            return std::string(c.kind == ScriptCommand::Kind::Quit ? "quit" : "poweron") +
                   " is for scripts only";
    }
    PhoneScriptTarget target(programThread);
    ScriptRunner runner(parse.commands, "", target);
    // Over the socket a key is a tap: the phone sees the same edges, in the same order, and
    // the one who drives it has the answer at once.
    runner.HoldKeysFor(0);
    const std::string error = Bare(runner.Run());
    // `run` may have made this thread one of the phone's, to let the phone settle.
    Clock::Instance().DetachThread();
    return error;
}

void Serve(int fd, const std::atomic<DWORD>& programThread) {
    bool tooLong = false;
    const std::optional<std::string> line = ReadLine(fd, tooLong);
    if (!line) {
        if (tooLong) SendWhole(fd, "error: the command is longer than a line may be\n");
        ::close(fd);
        return;
    }
    std::istringstream words(*line);
    std::string verb, more;
    words >> verb;
    std::string output, error;
    if (verb == "help") {
        output = ScriptUsage() + ControlCommandsHelp();
    } else if (verb == "status") {
        output =
            PhoneStatus().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
            "\n";
    } else if (verb == "events") {
        words >> more;
        if (more != "--follow" || (words >> more)) {
            error = "events takes --follow";
        } else {
            FollowEvents(fd);
            ::close(fd);
            return;
        }
    } else {
        error = RunScriptLine(*line, programThread);
    }
    SendWhole(fd, output + (error.empty() ? std::string("ok\n") : "error: " + error + "\n"));
    ::close(fd);
}

// Serves each client on a thread of its own, until the socket is shut.
void Accept(int fd, const std::atomic<DWORD>& programThread) {
    for (;;) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            std::thread([client, &programThread] { Serve(client, programThread); }).detach();
        } else if (errno == EMFILE || errno == ENFILE) {
            // Out of files: the clients being served give theirs back.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return;
        }
    }
}

}  // namespace

const char* ControlCommandsHelp() {
    return "commands of orlivan-ctl besides those of a script (quit and poweron are not):\n"
           "  status              the time, foreground window, volume, radio, profile, tray\n"
           "  events --follow     the event log as it happens, until interrupted\n"
           "  help                this help\n";
}

std::unique_ptr<ControlServer> ControlServer::Start(const std::filesystem::path& runDir,
                                                    const std::atomic<DWORD>& programThread,
                                                    std::string& error) {
    const std::filesystem::path socket = runDir / kControlSocketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof address.sun_path) {
        error = "the control socket's path is too long: " + socket.string();
        return nullptr;
    }
    std::strcpy(address.sun_path, socket.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot make the control socket: ") + std::strerror(errno);
        return nullptr;
    }
    ::unlink(socket.c_str());
    // Nobody can connect before listen: the socket is the owner's alone by then.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socket.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        error = "cannot listen on " + socket.string() + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(socket.c_str());
        return nullptr;
    }
    std::unique_ptr<ControlServer> server(new ControlServer(socket, fd));
    // The server lasts as long as the phone's process; its threads never touch it.
    std::thread([fd, &programThread] { Accept(fd, programThread); }).detach();
    return server;
}

ControlServer::~ControlServer() {
    ::unlink(socket_.c_str());
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace platform
