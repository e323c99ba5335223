// A week's agenda from outside: `orlivan agenda --days 7` on a device with the default chimes
// and one task of each other type (an alarm, a flight window, a restart, a profile task and a
// shutdown on the last evening), the program started at boot from the Startup folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"

namespace {

const char* const kTasks =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\r\n"
    "\"1Mode\"=dword:00000003\r\n\"1sTime\"=\"2007-5-10 7:0:0\"\r\n"
    "\"2Mode\"=dword:00000002\r\n\"2sTime\"=\"2007-5-10 12:0:0\"\r\n"
    "\"2eTime\"=\"2007-5-10 13:0:0\"\r\n"
    "\"3Mode\"=dword:00000004\r\n\"3sTime\"=\"2007-5-10 3:0:0\"\r\n"
    "\"4Mode\"=dword:00000006\r\n\"4sTime\"=\"2007-5-10 18:0:0\"\r\n"
    "\"4eTime\"=\"2007-5-10 20:0:0\"\r\n\"4Profiles\"=dword:00000015\r\n"
    // Saturday only: the week's agenda begins on a Sunday.
    "\"5Mode\"=dword:00000005\r\n\"5sTime\"=\"2007-5-10 23:30:0\"\r\n"
    "\"5Week\"=dword:00000001\r\n";

using bench_support::RunQuietly;

void BM_WeekAgenda(benchmark::State& state) {
    const std::string bin = ORLIVAN_BINARY_DIR;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orlivan-agenda-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path dir = pattern;
    // The phones measured keep their histories here, not in the user's.
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    const std::string device = (dir / "device").string();
    std::ofstream(dir / "tasks.reg", std::ios::binary) << kTasks;
    if (RunQuietly({bin + "/orlivan-reg", "--device", device, "import",
                    (dir / "tasks.reg").string()}) != 0) {
        state.SkipWithError("orlivan-reg import failed");
        return;
    }
    std::ofstream(dir / "device/fs/Windows/Startup/鸣钟精灵.lnk")
        << "#\\Program Files\\鸣钟精灵\\Orlivan.exe";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (RunQuietly({bin + "/orlivan", "agenda", "--device", device, "--from",
                        "2007-05-13T00:00:00", "--days", "7"}) != 0) {
            state.SkipWithError("orlivan agenda failed");
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_WeekAgenda)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
