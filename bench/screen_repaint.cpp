// A full repaint of the main window on a 240 x 320 phone: the screen-sized dialog with its
// twelve-row task list drawn again, then the phone's screen composed with the title bar and
// soft keys, as the window front end does for every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commctrl.h"
#include "dialogs/main_lists.h"
#include "platform/gdi/surface.h"
#include "platform/hardware/device_directory.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "resources/program_resources.h"
#include "settings/context_mgr.h"
#include "windows.h"

namespace {

// The list, control 1013, is fitted to the client area less two pixels of height. FALSE leaves the
// redraw to the benchmark loop.
INT_PTR MainListProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_SIZE) {
        MoveWindow(GetDlgItem(hDlg, 1013), 0, 0, LOWORD(lParam), HIWORD(lParam) - 2, FALSE);
        return TRUE;
    }
    return FALSE;
}

// mkdtemp writes the new folder's name over the six X's, so it needs the string's own writable
// buffer, and the same string is then the path returned. The caller removes the folder.
std::filesystem::path FreshDevice() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orlivan-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

void BM_MainWindowRepaint(benchmark::State& state) {
    const std::filesystem::path dir = FreshDevice();
    platform::DeviceModel model;
    // A true result is an error here. Device, clock, resources and shell are all up before the
    // dialog is created from template 101 of the registered resources; the end of the function
    // takes them down again.
    if (platform::OpenDevice(dir, model)) std::abort();
    platform::Clock::Instance().Start(platform::Clock::Mode::Virtual);
    platform::Clock::Instance().AttachThread();
    platform::RegisterModuleResources(platform::ProgramInstance(), &orlivan::ProgramResources());
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    platform::Shell::Instance().Start();

    HWND hDlg = CreateDialogParamW(platform::ProgramInstance(), MAKEINTRESOURCEW(101), nullptr,
                                   MainListProc, 0);
    // The dialog covers rows 26 to 291 (26 + 266 = 292), which leaves 28 of the 320 rows below it.
    MoveWindow(hDlg, 0, 26, 240, 266, FALSE);
    ShowWindow(hDlg, SW_SHOW);
    SetForegroundWindow(hDlg);
    CContextMgr ctx;
    FillTaskList(hDlg, ctx);
    platform::Surface screen(240, 320);
    for (auto _ : state) {
        // UpdateWindow paints at once, but only if something is invalid, so each pass first marks
        // the whole client area, background included. Without this the loop would time the
        // composition alone.
        InvalidateRect(hDlg, nullptr, TRUE);
        UpdateWindow(hDlg);
        platform::ComposePhoneScreen(screen);
        benchmark::DoNotOptimize(screen.Row(160));
    }
    DestroyWindow(hDlg);
    platform::Shell::Instance().Stop();
    platform::UnregisterModuleResources(platform::ProgramInstance());
    platform::Clock::Instance().DetachThread();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainWindowRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
