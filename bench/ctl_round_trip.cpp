// The round trip to a running phone (headless, real time) through its control socket: one
// key edge (`keydown`, `keyup`) on the socket itself; and `orlivan-ctl key` from outside, a
// process started for it, the key held 50 ms and let go 50 ms as a script's `key` does.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"

namespace {

using bench_support::AwaitExit;
using bench_support::SpawnQuietly;

// One command on the socket; true when the phone answered "ok".
bool Ask(const std::string& socket, const std::string& line) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    std::string answer;
    char buffer[256];
    for (ssize_t got; ok && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return ok && answer == "ok\n";
}

// A phone of its own for the benchmarks, up and listening.
struct Phone {
    std::filesystem::path dir;
    std::string device, socket;
    pid_t pid = -1;

    Phone() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlivan-ctl-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        // The phone measured keeps its history here, not in the user's.
        ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        device = (dir / "device").string();
        socket = device + "/run/control.sock";
        pid = SpawnQuietly(
            {std::string(ORLIVAN_BINARY_DIR) + "/orlivan", "--device", device, "--headless"});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Ask(socket, "status\n") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~Phone() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            AwaitExit(pid);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_KeyEdgeOnTheSocket(benchmark::State& state) {
    Phone phone;
    bool down = true;
    for (auto _ : state) {
        if (!Ask(phone.socket, down ? "keydown 5\n" : "keyup 5\n")) {
            state.SkipWithError("the phone did not answer");
            break;
        }
        down = !down;
    }
}
BENCHMARK(BM_KeyEdgeOnTheSocket)->Unit(benchmark::kMillisecond);

void BM_CtlKey(benchmark::State& state) {
    Phone phone;
    const std::string ctl = std::string(ORLIVAN_BINARY_DIR) + "/orlivan-ctl";
    for (auto _ : state) {
        if (AwaitExit(SpawnQuietly({ctl, "--device", phone.device, "key", "5"})) != 0) {
            state.SkipWithError("orlivan-ctl failed");
            break;
        }
    }
}
BENCHMARK(BM_CtlKey)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
