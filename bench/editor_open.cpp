// Opening each editor to its first painted frame on a 240 x 320 phone: the dialog made from
// its template with every list filled and the slot's values shown, drawn, and the phone's
// screen composed, beside the main window's repaint (bench_screen_repaint). The sound
// editor also with a ReSound folder of 2000 files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_helpers.h"
#include "commctrl.h"
#include "dialogs/option_dlg.h"
#include "dialogs/vol_dlg.h"
#include "platform/gdi/surface.h"
#include "platform/hardware/device_directory.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "resources/program_resources.h"
#include "sound/event_sounds.h"
#include "windows.h"

namespace {

std::filesystem::path FreshDevice() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orlivan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// A phone with the shell running and the program's resources, for one benchmark.
class Phone {
public:
    Phone() : dir_(FreshDevice()) {
        platform::DeviceModel model;
        if (platform::OpenDevice(dir_, model)) std::abort();
        platform::Clock::Instance().Start(platform::Clock::Mode::Virtual);
        platform::Clock::Instance().AttachThread();
        platform::RegisterModuleResources(platform::ProgramInstance(),
                                          &orlivan::ProgramResources());
        g_hInstance = platform::ProgramInstance();
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        InitCommonControlsEx(&icc);
        platform::Shell::Instance().Start();
    }
    ~Phone() {
        platform::Shell::Instance().Stop();
        platform::UnregisterModuleResources(platform::ProgramInstance());
        platform::Clock::Instance().DetachThread();
        std::filesystem::remove_all(dir_);
    }
    // The program's ReSound folder on the host.
    std::filesystem::path ReSound() const {
        return dir_ / "fs" / "Program Files" / "鸣钟精灵" / "ReSound";
    }

private:
    std::filesystem::path dir_;
};

// One opening: the dialog made, drawn and the screen composed; then it goes again.
template <typename Dlg>
void OpenAndPaint(Dlg& dlg, UINT uTemplate, DLGPROC proc, platform::Surface& screen) {
    HWND hDlg = CreateDialogParamW(platform::ProgramInstance(), MAKEINTRESOURCEW(uTemplate),
                                   nullptr, proc, reinterpret_cast<LPARAM>(&dlg));
    if (hDlg == nullptr) std::abort();
    ShowWindow(hDlg, SW_SHOW);
    UpdateWindow(hDlg);
    platform::ComposePhoneScreen(screen);
    benchmark::DoNotOptimize(screen.Row(160));
    if (dlg.m_hwndMenuBar != nullptr) DestroyWindow(dlg.m_hwndMenuBar);
    DestroyWindow(hDlg);
}

void BM_TaskEditorOpen(benchmark::State& state) {
    Phone phone;
    platform::Surface screen(240, 320);
    for (auto _ : state) {
        COptionDlg dlg;
        dlg.m_nSlot = 0;
        OpenAndPaint(dlg, IDD_OPTION, OptionDlgProc, screen);
    }
}
BENCHMARK(BM_TaskEditorOpen)->Unit(benchmark::kMillisecond);

void BM_SoundEditorOpen(benchmark::State& state) {
    Phone phone;
    const int files = static_cast<int>(state.range(0));
    std::filesystem::create_directories(phone.ReSound());
    for (int i = 0; i < files; ++i)
        std::ofstream(phone.ReSound() / ("Sound" + std::to_string(i) + ".wav")) << "RIFF";
    platform::Surface screen(240, 320);
    for (auto _ : state) {
        CVolDlg dlg;
        dlg.m_nSound = ES_REPORT;
        OpenAndPaint(dlg, IDD_VOL, VolDlgProc, screen);
    }
}
BENCHMARK(BM_SoundEditorOpen)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
