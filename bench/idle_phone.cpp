// The idle cost of a running phone: the program up with its main window and its one-second
// heartbeat, in real time and headless, measured from outside as the system sees the process:
// CPU time per minute and resident memory. Between ticks it should do no work at all.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Usage {
    double cpuSeconds = 0;
    double residentMiB = 0;
};

Usage Read(pid_t pid) {
    Usage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // Fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string w; rest >> w;) f.push_back(w);
    if (f.size() > 13) {
        const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
        u.cpuSeconds = (std::stod(f[11]) + std::stod(f[12])) / ticks;  // utime, stime
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) u.residentMiB = std::stod(line.substr(6)) / 1024.0;
    }
    return u;
}

void BM_IdlePhone(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlivan-idle-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::string exe = std::string(ORLIVAN_BINARY_DIR) + "/orlivan";
    std::vector<std::string> words = {exe, "--device", pattern + "/device", "--headless"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cannot start orlivan");
        return;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Past start-up: the main window is up and the heartbeat has begun.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto measured = std::chrono::seconds(state.range(0));
    Usage before, after;
    for (auto _ : state) {
        before = Read(pid);
        std::this_thread::sleep_for(measured);
        after = Read(pid);
        state.SetIterationTime(static_cast<double>(measured.count()));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(pattern);
    const double minutes = static_cast<double>(measured.count()) / 60.0;
    state.counters["cpu_ms_per_minute"] = (after.cpuSeconds - before.cpuSeconds) * 1000.0 / minutes;
    state.counters["resident_MiB"] = after.residentMiB;
}
BENCHMARK(BM_IdlePhone)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
