#include "app/program_fixture.h"

#include <string_view>

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "app/my_dialog.h"
#include "app/win_main.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "resources/program_resources.h"
#include "testing/phone_process.h"

namespace app_testing {

namespace {

DWORD WINAPI RunScript(LPVOID parameter) {
    (*static_cast<const std::function<void()>*>(parameter))();
    return 0;
}

// The phone's audio library as these tests see it: present, so the main window starts
// without the modal "找不到AudioDll.dll", but it gives out no player, so nothing plays.
// Only MAP_Initialize is called: without a player the program calls nothing else.
DWORD NoPlayer(DWORD, DWORD) { return 0; }
DWORD NotCalled(DWORD) { return 0; }
FARPROC SilentAudioLibrary(std::string_view name) {
    if (name == "MAP_Initialize") return reinterpret_cast<FARPROC>(&NoPlayer);
    if (name.rfind("MAP_", 0) == 0) return reinterpret_cast<FARPROC>(&NotCalled);
    return nullptr;
}

}  // namespace

void ProgramTest::SetUp() {
    VirtualClockTest::SetUp();
    device_ = std::make_unique<testing_support::TempDevice>();
    UseScreen(240, 320);
    eventLog_ = (device_->root() / "events.jsonl").string();
    platform::EventLog::Instance().Open(eventLog_);
    platform::RegisterModuleResources(platform::ProgramInstance(), &orlivan::ProgramResources());
    platform::RegisterBuiltinModule(u"Audiodll.dll", SilentAudioLibrary);
    savedInstance_ = g_hInstance;
    // Process-wide values a former test's program left behind.
    g_pMainDlg = nullptr;
    g_hwndActiveDlg = nullptr;
    g_szCmdLine[0] = 0;
    // The phone's shell: the home screen, and the "Tray" window that holds the shell's keys
    // and hands Back to the soft-key bar in front.
    ASSERT_TRUE(platform::Shell::Instance().Start());
}

void ProgramTest::TearDown() {
    platform::Shell::Instance().Stop();
    Settle();
    g_hInstance = savedInstance_;
    g_pMainDlg = nullptr;
    g_hwndActiveDlg = nullptr;
    g_szCmdLine[0] = 0;
    platform::EventLog::Instance().Close();
    device_.reset();
    VirtualClockTest::TearDown();
}

void ProgramTest::UseScreen(int width, int height, platform::PlatformType type) {
    platform::ModelOverrides overrides;
    overrides.screenWidth = width;
    overrides.screenHeight = height;
    overrides.platform = type;
    platform::SetCurrentModel(platform::DeviceModel{}, overrides);
}

void ProgramTest::RunBeside(const std::function<void()>& script,
                            const std::function<void()>& body) {
    HANDLE thread = CreateThread(nullptr, 0, RunScript, const_cast<std::function<void()>*>(&script),
                                 0, nullptr);
    ASSERT_NE(thread, nullptr);
    body();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

int ProgramTest::RunWinMain(const WCHAR* pszCmdLine) {
    std::u16string commandLine(pszCmdLine);
    return WinMain(platform::ProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
}

void ProgramTest::Settle(DWORD ms) { Sleep(ms); }

DWORD ProgramTest::Now() const { return GetTickCount(); }

std::vector<nlohmann::json> ProgramTest::Events(const std::string& ev) const {
    return testing_support::EventsOf(testing_support::ReadEvents(eventLog_), ev);
}

HWND FindDialog(const WCHAR* pszTitle) { return FindWindowW(u"Dialog", pszTitle); }

}  // namespace app_testing
