/*
 * Runs the sound code on a simulated phone in two ways, and in both the tests judge it by a log of
 * JSON events. SoundPhoneTest builds the phone inside the test process: device, log, resources,
 * shell and program thread come up in that order, and tests hand their work to that thread and
 * wait for it. PhoneRun starts the built program as a process of its own, on a device folder whose
 * registry is filled beforehand, and returns the events of that run. EventMs and AudioFiles turn
 * the events of either way into times and file names that can be compared.
 */
#include "sound/sound_fixture.h"

#include <cstdio>
#include <fstream>

#include "app/app_helpers.h"
#include "app/my_dialog.h"
#include "platform/controls/control_classes.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "platform/user/keyboard.h"
#include "resources/program_resources.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "testing/phone_process.h"

namespace sound_testing {

const char* const kProgramFolder = "\\Program Files\\鸣钟精灵\\";

// Milliseconds since midnight: 14:00:02.000 gives 50402000. The date is left out, so two times can
// be compared only within one day.
long EventMs(const nlohmann::json& event) {
    const std::string t = event.at("t").get<std::string>();
    int hour = 0, minute = 0, second = 0, ms = 0;
    // The 11 characters skipped are the date and the "T". If the four numbers cannot all be read
    // the result is -1.
    if (std::sscanf(t.c_str() + 11, "%d:%d:%d.%d", &hour, &minute, &second, &ms) != 4) return -1;
    return ((hour * 60L + minute) * 60L + second) * 1000L + ms;
}

std::vector<std::string> AudioFiles(const std::vector<nlohmann::json>& events,
                                    const std::string& action) {
    const std::string folder = kProgramFolder;
    std::vector<std::string> files;
    for (const nlohmann::json& e : events) {
        if (e.value("ev", "") != "audio" || e.value("action", "") != action) continue;
        // An event whose file is not a string still adds an entry, an empty one, so the size of
        // the list stays the number of events.
        std::string file = e.at("file").is_string() ? e.at("file").get<std::string>() : "";
        // rfind from position 0 tests for a prefix only. A file outside the program folder keeps
        // its full path.
        if (file.rfind(folder, 0) == 0) file = file.substr(folder.size());
        files.push_back(file);
    }
    return files;
}

void SoundPhoneTest::SetUp() {
    VirtualClockTest::SetUp();
    device_ =
        std::make_unique<testing_support::TempDevice>(testing_support::TempDevice::kShippedFiles);
    // The screen size has to be set before the shell starts below. Screen() is virtual, so a
    // derived test chooses its own size.
    platform::DeviceModel model = platform::CurrentModel();
    model.screen.width = Screen().cx;
    model.screen.height = Screen().cy;
    platform::SetCurrentModel(model);
    eventLog_ = (device_->root() / "events.jsonl").string();
    // Opened before the shell and the program start, so their first events are logged too.
    ASSERT_TRUE(platform::EventLog::Instance().Open(eventLog_));
    platform::RegisterControlClasses();
    platform::RegisterModuleResources(platform::ProgramInstance(), &orlivan::ProgramResources());
    savedInstance_ = g_hInstance;
    g_hInstance = platform::ProgramInstance();
    g_hwndActiveDlg = nullptr;
    ASSERT_TRUE(platform::Shell::Instance().Start());
    ASSERT_TRUE(program_.Start());
    Wait(10);
}

void SoundPhoneTest::TearDown() {
    // The program thread ends before the shell it runs on, and the log is closed before the device
    // folder that holds it is given up.
    program_.Stop();
    platform::Shell::Instance().Stop();
    Wait(10);
    g_hInstance = savedInstance_;
    g_hwndActiveDlg = nullptr;
    platform::EventLog::Instance().Close();
    device_.reset();
    VirtualClockTest::TearDown();
}

// Returns without waiting, so whatever the work refers to has to live until WaitProgram has
// returned.
void SoundPhoneTest::StartOnProgram(std::function<void()> work) {
    ASSERT_TRUE(program_.Post(std::move(work)));
}

void SoundPhoneTest::WaitProgram() { program_.Wait(); }

// Waits for the work to finish, which is why callers can capture their locals by reference.
void SoundPhoneTest::OnProgram(const std::function<void()>& work) {
    StartOnProgram(work);
    WaitProgram();
}

void SoundPhoneTest::Wait(DWORD ms) { Sleep(ms); }

// Tries 100 times, 1 ms apart, then returns nullptr. A window can be found before it is shown, so
// visibility is checked as well.
HWND SoundPhoneTest::WaitForDialog(const char16_t* title) {
    for (int i = 0; i < 100; ++i) {
        HWND hwnd = FindWindowW(u"Dialog", title);
        if (hwnd != nullptr && IsWindowVisible(hwnd)) return hwnd;
        Wait(1);
    }
    return nullptr;
}

// Takes 20 ms in all, which counts towards the times a test measures.
void SoundPhoneTest::Key(UINT vk) {
    platform::PressKey(vk, true, platform::KeySource::Keypad);
    Wait(10);
    platform::PressKey(vk, false, platform::KeySource::Keypad);
    Wait(10);
}

platform::Surface SoundPhoneTest::Screenshot() {
    Wait(10);
    platform::Surface screen;
    platform::ComposePhoneScreen(screen);
    return screen;
}

void SoundPhoneTest::SetSetting(const char16_t* name, DWORD value) {
    HKEY hKey = OpenSettingsKey();
    ASSERT_NE(hKey, nullptr);
    // Only an EXPECT, so that a failed write still reaches RegCloseKey.
    EXPECT_EQ(RegSetDword(hKey, name, value), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

void SoundPhoneTest::SetSetting(const char16_t* name, const std::u16string& value) {
    HKEY hKey = OpenSettingsKey();
    ASSERT_NE(hKey, nullptr);
    EXPECT_EQ(RegSetString(hKey, name, value.c_str()), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

// Reads the log afresh at each call, from the start of the test, so a test that repeats an action
// has to allow for earlier events.
std::vector<nlohmann::json> SoundPhoneTest::Events(const std::string& ev) const {
    return testing_support::EventsOf(testing_support::ReadEvents(eventLog_), ev);
}

// On the same scale as EventMs, so the two can be compared directly.
long SoundPhoneTest::NowMs() const {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return ((st.wHour * 60L + st.wMinute) * 60L + st.wSecond) * 1000L + st.wMilliseconds;
}

long SoundPhoneTest::ShownMs(const std::string& title) const {
    long shown = -1;
    for (const nlohmann::json& e : Events("window")) {
        // A later match replaces an earlier one, so a dialog opened twice gives its latest
        // showing. Without a match the result is -1.
        if (e.value("action", "") == "show" && e.value("title", "") == title) shown = EventMs(e);
    }
    return shown;
}

// device_ is built from dir_, so dir_ has to be declared before it in the class.
PhoneRun::PhoneRun() : device_(dir_.path() / "device") {
    // Made as a new phone makes it: the default model, the shipped files, an empty registry.
    Reg({"add", "HKCU"});
}

std::filesystem::path PhoneRun::programFolder() const {
    return device_ / "fs" / "Program Files" / "鸣钟精灵";
}

void PhoneRun::Reg(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--device", device_.string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto r =
        testing_support::RunProcess(testing_support::BuiltExecutable("orlivan-reg"), all);
    EXPECT_EQ(r.status, 0) << r.err;
}

void PhoneRun::SetDword(const std::string& name, DWORD value) {
    Reg({"add", "HKCU\\SoftWare\\Orlivan", "/v", name, "/t", "REG_DWORD", "/d",
         std::to_string(value), "/f"});
}

void PhoneRun::SetString(const std::string& name, const std::string& value) {
    Reg({"add", "HKCU\\SoftWare\\Orlivan", "/v", name, "/t", "REG_SZ", "/d", value, "/f"});
}

std::vector<nlohmann::json> PhoneRun::Run(const std::string& clock, const std::string& script,
                                          const std::filesystem::path& capture) {
    const auto scriptFile = dir_.path() / "script.txt";
    const auto events = dir_.path() / "events.jsonl";
    // A second run on the same phone would otherwise risk returning the events of the first.
    std::filesystem::remove(events);
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        "--device", device_.string(),    "--headless", "--clock",      clock,
        "--script", scriptFile.string(), "--events",   events.string()};
    if (!capture.empty()) {
        args.push_back("--capture");
        args.push_back(capture.string());
    }
    const auto r = testing_support::RunProcess(testing_support::BuiltExecutable("orlivan"), args);
    // An ASSERT cannot be used in a function that returns a value, so after a failure the events
    // are still read and returned.
    EXPECT_EQ(r.status, 0) << r.err;
    return testing_support::ReadEvents(events);
}

}  // namespace sound_testing
