#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "wintypes.h"

namespace platform {

// Requests between the processes of one device: each process that has published a
// window answers on a Unix socket named after the device's run folder and its process
// number (in the abstract namespace, so that nothing is left behind when it dies). A
// request is one line of JSON and so is its answer.
class ProcessLink {
public:
    // Handles one request; answers it with Answer(fd, ...) now or later, which closes fd.
    using Handler = std::function<void(int fd, const nlohmann::json& request)>;

    static ProcessLink& Instance();

    void SetHandler(Handler handler);
    // Answers requests for this run folder and process number from now on.
    void Serve(const std::filesystem::path& run, DWORD process);
    // Sends a request to another process and waits for its answer in a platform wait,
    // handling what is sent to this thread meanwhile; virtual time stands still while the
    // other process works on it. Nothing when the process cannot be reached.
    std::optional<nlohmann::json> Call(const std::filesystem::path& run, DWORD process,
                                       const nlohmann::json& request);
    static void Answer(int fd, const nlohmann::json& answer);

    ~ProcessLink();
    ProcessLink(const ProcessLink&) = delete;
    ProcessLink& operator=(const ProcessLink&) = delete;

private:
    ProcessLink();
    void StopLocked();
    void ServeLoop(int listenFd, int wakeFd);

    std::mutex lock_;  // guards the server's setup only
    Handler handler_;
    std::filesystem::path run_;
    DWORD process_ = 0;
    std::thread server_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
};

}  // namespace platform
