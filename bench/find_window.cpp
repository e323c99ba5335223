// FindWindowW as the scheduler calls it every second: mostly for windows that are not
// there, on a device whose run folder holds this process's published windows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/device_paths.h"
#include "platform/kernel/thread_registry.h"
#include "windows.h"

namespace {

// Holds the temporary run folder and the one window the lookups search among. The folder and the
// process id are set before the window is created, so that it is made with both in place.
struct Device {
    std::filesystem::path dir;
    HWND main = nullptr;
    Device() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlivan-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        platform::DevicePaths paths;
        paths.run = dir / "run";
        std::filesystem::create_directories(paths.run);
        platform::SetDevicePaths(paths);
        platform::SetPhoneProcessId(1001);
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        // Not the class the missing lookup asks for, so this window matches that lookup in neither
        // class nor title.
        cls.lpszClassName = u"Dialog2";
        RegisterClassW(&cls);
        main = CreateWindowExW(0, u"Dialog2", u"鸣钟精灵 ", WS_POPUP, 0, 0, 240, 320, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~Device() {
        DestroyWindow(main);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call and shared by both benchmarks, however often the library reruns them;
// destroyed at exit.
Device& TheDevice() {
    static Device device;
    return device;
}

void FindWindowMissing(benchmark::State& state) {
    // Called before the loop, so the setup is not timed.
    TheDevice();
    for (auto _ : state) benchmark::DoNotOptimize(FindWindowW(u"Dialog", u"倒计时 "));
}
BENCHMARK(FindWindowMissing);

void FindWindowPresent(benchmark::State& state) {
    TheDevice();
    // The title's final blank is part of the match.
    for (auto _ : state) benchmark::DoNotOptimize(FindWindowW(u"Dialog2", u"鸣钟精灵 "));
}
BENCHMARK(FindWindowPresent);

}  // namespace

BENCHMARK_MAIN();
