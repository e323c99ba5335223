// The scheduler's cost: one OnTick over twelve busy task slots in a second when nothing is
// due, in-process; and the phone run from outside in virtual time through a week of the
// default chimes plus an alarm, a flight window and a profile task every day, as simulated
// seconds per real second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "bench/bench_process.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/device_paths.h"
#include "platform/registry/registry_session.h"
#include "settings/context_mgr.h"

extern char** environ;

namespace {

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlivan-tick-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// ---------------------------------------------------------------------------------------
// One tick with nothing due

// Every slot holds a task of some kind, none of them due at 08:00:10 on this Thursday.
void FillSlots(CContextMgr& ctx) {
    for (int i = 0; i < TASK_SLOT_COUNT; i++) {
        ctx.m_dwMode[i] = static_cast<DWORD>(1 + i % 6);
        ctx.m_nStartTime[i] = 9 * 3600 + i * 60;
        ctx.m_nEndTime[i] = 20 * 3600 + i * 60;
        ctx.m_dwHalf[i] = 1;
        for (DWORD& day : ctx.m_dwWeek[i]) day = 1;
        ctx.m_dwProfiles[i][0] = 2;
        ctx.m_dwProfiles[i][1] = 1;
    }
}

void BM_OnTickNothingDue(benchmark::State& state) {
    const std::filesystem::path dir = TempFolder();
    platform::DevicePaths paths;
    paths.root = dir;
    paths.registry = dir / "registry.db";
    platform::SetDevicePaths(paths);
    // The phone's clock stands at a second at which no slot is due.
    platform::Clock::Instance().Start(platform::Clock::Mode::Virtual,
                                      platform::LocalDateTime::FromFields(2007, 5, 10, 8, 0, 10));
    {
        CMainDlg dlg;
        FillSlots(dlg.m_ctx);
        // A second is evaluated once per main window; two windows that take turns have each
        // tick walk all twelve slots, as a new second does.
        HWND windows[2] = {reinterpret_cast<HWND>(1), reinterpret_cast<HWND>(2)};
        unsigned turn = 0;
        for (auto _ : state) {
            dlg.OnTick(windows[turn++ & 1]);
            benchmark::ClobberMemory();
        }
    }
    platform::RegistrySession::Instance().Release();
    platform::SetDevicePaths({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_OnTickNothingDue)->Unit(benchmark::kNanosecond);

// ---------------------------------------------------------------------------------------
// A simulated week

// Slot 0 keeps the default chimes (06:00-22:00 with half hours); an alarm at 07:00, a
// flight window 12:00-13:00 and a profile task 18:00-20:00 run every day.
const char* const kTasks =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\r\n"
    "\"1Mode\"=dword:00000003\r\n\"1sTime\"=\"2007-5-10 7:0:0\"\r\n"
    "\"2Mode\"=dword:00000002\r\n\"2sTime\"=\"2007-5-10 12:0:0\"\r\n"
    "\"2eTime\"=\"2007-5-10 13:0:0\"\r\n"
    "\"3Mode\"=dword:00000006\r\n\"3sTime\"=\"2007-5-10 18:0:0\"\r\n"
    "\"3eTime\"=\"2007-5-10 20:0:0\"\r\n\"3Profiles\"=dword:00000015\r\n";

constexpr long long kDayMs = 86400000;
constexpr long long kAlarmMs = 7 * 3600000 + 2000;  // "完成" two seconds into the alarm
constexpr long long kKeyMs = 50;                    // a key's press and release

// Seven days from midnight; the user answers each day's alarm with "完成".
std::string WeekScript() {
    std::string script = "wait " + std::to_string(kAlarmMs) + "ms\nkey softleft\n";
    for (int day = 1; day < 7; day++)
        script += "wait " + std::to_string(kDayMs - kKeyMs) + "ms\nkey softleft\n";
    script += "wait " + std::to_string(kDayMs - kAlarmMs - kKeyMs) + "ms\n";
    return script;
}

int Run(const std::vector<std::string>& args) { return bench_support::RunQuietly(args); }

void BM_SimulatedWeek(benchmark::State& state) {
    const std::string bin = ORLIVAN_BINARY_DIR;
    const std::filesystem::path dir = TempFolder();
    std::ofstream(dir / "tasks.reg", std::ios::binary) << kTasks;
    std::ofstream(dir / "week.txt", std::ios::binary) << WeekScript();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "device");
        if (Run({bin + "/orlivan-reg", "--device", (dir / "device").string(), "import",
                 (dir / "tasks.reg").string()}) != 0) {
            state.SkipWithError("orlivan-reg import failed");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (Run({bin + "/orlivan", "--device", (dir / "device").string(), "--headless", "--clock",
                 "2007-05-10T00:00:00", "--script", (dir / "week.txt").string()}) != 0) {
            state.SkipWithError("orlivan failed");
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        seconds += took.count();
    }
    if (seconds > 0) {
        state.counters["simulated_s_per_s"] =
            7.0 * 86400.0 * static_cast<double>(state.iterations()) / seconds;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SimulatedWeek)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
