// The tray clock's cost in the heartbeat: UpdateTrayClock in a second whose shown values
// have not changed, and in one that rebuilds the minute icon and hands it to the
// notification area, on a 240 x 320 phone with 16 x 16 icons and the built-in strips.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_dlg.h"
#include "platform/hardware/device_directory.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "resources/program_resources.h"
#include "tray/tray_clock.h"
#include "windows.h"

namespace {

INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A phone with the shell running and the program's main window, its icons added.
class TrayPhone {
public:
    TrayPhone() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlivan-tray-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        platform::DeviceModel model;
        if (platform::OpenDevice(dir_, model)) std::abort();
        platform::Clock::Instance().Start(platform::Clock::Mode::Virtual);
        platform::Clock::Instance().AttachThread();
        platform::RegisterModuleResources(platform::ProgramInstance(),
                                          &orlivan::ProgramResources());
        platform::Shell::Instance().Start();
        hwnd_ = CreateDialogParamW(platform::ProgramInstance(), MAKEINTRESOURCEW(IDD_MAIN), nullptr,
                                   QuietProc, 0);
        g_pMainDlg = &dlg_;
        RefreshTray(hwnd_);
    }
    ~TrayPhone() {
        Shell_NotifyIcon(NIM_DELETE, &dlg_.m_nidHour);
        Shell_NotifyIcon(NIM_DELETE, &dlg_.m_nidMinute);
        DestroyIcon(dlg_.m_hIconHour);
        DestroyIcon(dlg_.m_hIconMinute);
        g_pMainDlg = nullptr;
        DestroyWindow(hwnd_);
        platform::Shell::Instance().Stop();
        platform::UnregisterModuleResources(platform::ProgramInstance());
        platform::Clock::Instance().DetachThread();
        std::filesystem::remove_all(dir_);
    }
    HWND hwnd() const { return hwnd_; }
    // The local time, with the icons showing it.
    SYSTEMTIME ShowNow() const {
        SYSTEMTIME st;
        GetLocalTime(&st);
        UpdateTrayClock(hwnd_, st);
        return st;
    }

private:
    std::filesystem::path dir_;
    CMainDlg dlg_;
    HWND hwnd_ = nullptr;
};

void BM_UpdateTrayClockNothingChanged(benchmark::State& state) {
    TrayPhone phone;
    SYSTEMTIME st = phone.ShowNow();
    for (auto _ : state) {
        UpdateTrayClock(phone.hwnd(), st);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateTrayClockNothingChanged)->Unit(benchmark::kNanosecond);

void BM_MinuteIconRebuild(benchmark::State& state) {
    TrayPhone phone;
    SYSTEMTIME st = phone.ShowNow();
    for (auto _ : state) {
        // Another minute every time: the minute icon is drawn, made and handed over.
        st.wMinute = static_cast<WORD>((st.wMinute + 1) % 60);
        UpdateTrayClock(phone.hwnd(), st);
    }
}
BENCHMARK(BM_MinuteIconRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
