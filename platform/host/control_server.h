#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "wintypes.h"

namespace platform {

// The socket a running phone listens on, `run/control.sock` of its device (owner-only),
// for `orlivan-ctl`. A client sends one command line; the phone answers with lines of
// output, then "ok" or "error: PROBLEM". The commands are a script's (read by the script's
// own parser and carried out as a script would), and `status`, `events --follow` and
// `help`. Every client is served on a thread of its own; one that sends garbage, too long
// a line or goes away midway is dropped, and the phone goes on.
class ControlServer {
public:
    // Null, with a one-line `error`, when the socket cannot be made. `programThread` (the
    // program's dialog thread, as a script's target takes it) must outlive the process's
    // clients: the phone's run keeps it.
    static std::unique_ptr<ControlServer> Start(const std::filesystem::path& runDir,
                                                const std::atomic<DWORD>& programThread,
                                                std::string& error);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

private:
    ControlServer(std::filesystem::path socket, int fd) : socket_(std::move(socket)), fd_(fd) {}

    std::filesystem::path socket_;
    int fd_ = -1;
};

// The socket's name in run/.
inline constexpr const char* kControlSocketName = "control.sock";
// The longest command line a client may send.
inline constexpr std::size_t kControlLineMax = 64 * 1024;

// The commands of the socket beyond a script's, for the usage texts.
const char* ControlCommandsHelp();

}  // namespace platform
