// The scheduler's two workers run in-process on a phone in virtual time: the flight-mode
// switch over the model's line devices and Bluetooth, and the profile switch through the
// shell's profile applet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/flight_mode.h"
#include "device/profile_switch.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/shell/profile_store.h"
#include "platform/shell/shell.h"
#include "platform/telephony/bluetooth_radio.h"
#include "platform/telephony/line_service.h"
#include "testing/phone_process.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace {

// Gives each test its own phone in a temporary directory and an event log there. Tests choose a
// model, run a worker to its end and then read from the log what it did to the phone.
class DeviceThreadTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        // The device must exist before the log is opened, because the log file lies under its
        // root.
        device_ = std::make_unique<testing_support::TempDevice>();
        log_ = device_->root() / "events.jsonl";
        ASSERT_TRUE(platform::EventLog::Instance().Open(log_.string()));
    }
    void TearDown() override {
        if (shellStarted_) {
            // The profile worker leaves the applet open, so it is cancelled here while the shell
            // is still running. Tests that never started the shell skip this part.
            if (HWND applet = Applet()) SendMessageW(applet, WM_COMMAND, IDCANCEL, 0);
            platform::Shell::Instance().Stop();
        }
        Sleep(10);  // the line applications' threads and the applet's come to their end
        // Closed before device_ is released, since the file lies in the device's directory. The
        // base class comes last, mirroring SetUp.
        platform::EventLog::Instance().Close();
        platform::LineService::Instance().Reset();
        platform::BluetoothRadio::Instance().Reset();
        device_.reset();
        VirtualClockTest::TearDown();
    }

    // The phone as this model, at power-on.
    void UseModel(const platform::DeviceModel& model) {
        platform::SetCurrentModel(model);
        platform::LineService::Instance().Reset();
        platform::BluetoothRadio::Instance().Reset();
    }

    // Not part of SetUp, because the flight-mode tests do without a shell. If an assertion fails
    // here the flag stays false, and TearDown does not try to stop a shell that did not start.
    void StartShell() {
        ASSERT_TRUE(platform::SeedProfileRegistry());
        ASSERT_TRUE(platform::Shell::Instance().Start());
        shellStarted_ = true;
    }

    // Runs a worker as the scheduler starts it and waits for its end; returns the phone
    // time it took, in ms.
    DWORD RunThread(LPTHREAD_START_ROUTINE proc, DWORD argument) {
        // Read before the thread is created, so the result spans the whole run. Phone time is
        // virtual, so a worker that never waits gives exactly 0 and tests can compare durations
        // for equality.
        const DWORD start = GetTickCount();
        // The number itself travels in the pointer argument, so nothing has to outlive the call.
        HANDLE thread = CreateThread(nullptr, 0, proc,
                                     reinterpret_cast<LPVOID>(DWORD_PTR{argument}), 0, nullptr);
        EXPECT_NE(thread, nullptr);
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        // A value no worker returns: should GetExitCodeThread fail, 99 remains and the check below
        // fails too.
        DWORD code = 99;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ(code, 0u) << "the workers always return 0";
        CloseHandle(thread);
        return GetTickCount() - start;
    }

    // The values of one field of the events of one kind, in order.
    std::vector<long long> Values(const std::string& ev, const std::string& field) const {
        // The log is read afresh on each call and covers the whole test so far, so after two runs
        // the result holds the values of both. No matching event gives an empty list.
        std::vector<long long> values;
        for (const auto& e : testing_support::EventsOf(testing_support::ReadEvents(log_), ev))
            values.push_back(e[field].get<long long>());
        return values;
    }

    // Tries the Chinese title first, then the English one, so the same helper serves phones in
    // either language. Null means that no applet is open.
    static HWND Applet() {
        HWND hwnd = FindWindowW(u"Dialog", u"情景模式");
        return hwnd != nullptr ? hwnd : FindWindowW(u"Dialog", u"Profiles");
    }

    std::unique_ptr<testing_support::TempDevice> device_;
    std::filesystem::path log_;
    // Tells TearDown whether there is a shell to stop.
    bool shellStarted_ = false;
};

// ---------------------------------------------------------------------------------------
// Flight mode

platform::LineDeviceModel Line(DWORD state, DWORD apiLow = 0x00010004, bool opens = true) {
    platform::LineDeviceModel line;
    line.equipmentState = state;
    line.apiLow = apiLow;
    // Keeps the version range from being upside down. The default runs from 0x00010004 to
    // 0x00020000, while a low end of 0x00030000 lifts the high end to the same value, which makes
    // a line that knows that version alone.
    line.apiHigh = apiLow > 0x00020000 ? apiLow : 0x00020000;
    line.opens = opens;
    return line;
}

// One phone and one run of the worker, with the events it must log. An empty list is a check in
// itself: no event of that kind may appear.
struct FlightCase {
    const char* name;
    std::vector<platform::LineDeviceModel> lines;
    platform::BluetoothModel bluetooth;
    // The worker's argument: 0 asks for the radio off, 1 for the radio on.
    DWORD radioOn;
    std::vector<long long> radio;      // the equipment states set, in order
    std::vector<long long> registers;  // the registration modes asked for
    std::vector<long long> bluetoothModes;
};

class FlightModeTest : public DeviceThreadTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(FlightModeTest, SwitchesTheFirstAgreeingLineOnlyWhenNeededAndKeepsBluetooth) {
    const FlightCase& c = GetParam();
    platform::DeviceModel model;
    model.lines = c.lines;
    model.bluetooth = c.bluetooth;
    UseModel(model);

    // One run per case. OnFromOff, for example, starts with its line in state 1 and passes 1, and
    // the log must then show state 5 and registration mode 1, with no Bluetooth event.
    RunThread(FlightModeThread, c.radioOn);

    EXPECT_EQ(Values("radio", "state"), c.radio);
    EXPECT_EQ(Values("register", "mode"), c.registers);
    EXPECT_EQ(Values("bluetooth", "mode"), c.bluetoothModes);
}

const platform::BluetoothModel kBluetoothOff{};
// Starts in mode 2 and loses Bluetooth when the radio goes off. That is why its case expects two
// events: 0 from the switch, then 2 from the worker.
const platform::BluetoothModel kDiscoverableTakenByRadio{true, 2, true};
const platform::BluetoothModel kNoBluetooth{false, 0, false};

// The lists at the end of each case are, in order, the radio states, the registration modes and
// the Bluetooth modes. The case's name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, FlightModeTest,
    testing::Values(
        FlightCase{"RadioOffAtTheStart", {Line(5)}, kBluetoothOff, 0, {1}, {}, {}},
        // Off is the minimum state only: no deregistration.
        FlightCase{"AlreadyOff", {Line(1)}, kBluetoothOff, 0, {}, {}, {}},
        FlightCase{"AlreadyOn", {Line(5)}, kBluetoothOff, 1, {}, {}, {}},
        // Neither transmitting nor receiving: full, then automatic registration.
        FlightCase{"OnFromNoTxRx", {Line(4)}, kBluetoothOff, 1, {5}, {1}, {}},
        FlightCase{"OnFromOff", {Line(1)}, kBluetoothOff, 1, {5}, {1}, {}},
        // The radio took Bluetooth with it; the thread gives discoverable back.
        FlightCase{"BluetoothGivenBack", {Line(5)}, kDiscoverableTakenByRadio, 0, {1}, {}, {0, 2}},
        FlightCase{"NoBluetooth", {Line(5)}, kNoBluetooth, 0, {1}, {}, {}},
        // Line 0 knows only version 3.0; line 1 is the one switched.
        FlightCase{"SecondLineWhenTheFirstDisagrees",
                   {Line(5, 0x00030000), Line(5)},
                   kBluetoothOff,
                   0,
                   {1},
                   {},
                   {}},
        // The first line that agrees cannot be opened: later lines are never tried.
        FlightCase{"FirstAgreeingLineWillNotOpen",
                   {Line(5, 0x00010004, false), Line(5)},
                   kBluetoothOff,
                   0,
                   {},
                   {},
                   {}},
        FlightCase{"NoLineDevices", {}, kBluetoothOff, 0, {}, {}, {}},
        FlightCase{"NoLineAgrees", {Line(5, 0x00030000)}, kBluetoothOff, 1, {}, {}, {}}),
    [](const testing::TestParamInfo<FlightCase>& p) { return std::string(p.param.name); });

TEST_F(DeviceThreadTest, AFlightWindowTurnsTheRadioOffThenOnAndRegistersAgain) {
    UseModel(platform::DeviceModel{});
    RunThread(FlightModeThread, 0);
    // The model is not set again in between, so this run starts from the state the first one left.
    // Just the way back on registers, hence a single entry below.
    RunThread(FlightModeThread, 1);
    EXPECT_EQ(Values("radio", "state"), (std::vector<long long>{1, 5}));
    EXPECT_EQ(Values("register", "mode"), (std::vector<long long>{1}));
}

// ---------------------------------------------------------------------------------------
// Profile switch

TEST_F(DeviceThreadTest, AProfileNumberSelectsThatPositionOfTheAppletAndLeavesItInFront) {
    UseModel(platform::DeviceModel{});
    StartShell();
    // The numbers go up and down, so a worker that could merely step forward from the current
    // profile would fail. The first run has to start the applet and the later ones meet it already
    // open.
    for (DWORD n : {3u, 1u, 5u}) RunThread(ProfileSwitchThread, n);
    EXPECT_EQ(Values("profile", "order"), (std::vector<long long>{3, 1, 5}));
    HWND applet = Applet();
    ASSERT_NE(applet, nullptr) << "the applet is left running";
    EXPECT_EQ(GetForegroundWindow(), applet);
}

TEST_F(DeviceThreadTest, AnOpenAppletIsFoundAtOnceWithoutAPause) {
    UseModel(platform::DeviceModel{});
    StartShell();
    RunThread(ProfileSwitchThread, 2);
    ASSERT_NE(Applet(), nullptr);
    // The window is found at the first look, so no search pause is spent and the phone's clock
    // does not move.
    EXPECT_EQ(RunThread(ProfileSwitchThread, 4), 0u);
    EXPECT_EQ(Values("profile", "order"), (std::vector<long long>{2, 4}));
}

TEST_F(DeviceThreadTest, ANumberAboveFiveRaisesTheAppletAndPressesNothing) {
    UseModel(platform::DeviceModel{});
    StartShell();
    // The applet still comes up, so the empty event list, and not a missing window, shows that no
    // profile was applied.
    RunThread(ProfileSwitchThread, 7);
    EXPECT_NE(Applet(), nullptr);
    EXPECT_TRUE(Values("profile", "order").empty());
}

TEST_F(DeviceThreadTest, OnAnEnglishSystemTheAppletIsFoundByItsEnglishTitle) {
    platform::DeviceModel model;
    model.language = "en-US";
    UseModel(model);
    StartShell();
    RunThread(ProfileSwitchThread, 2);
    // Looks for the English title directly, because Applet() would accept the Chinese one as well.
    EXPECT_NE(FindWindowW(u"Dialog", u"Profiles"), nullptr);
    EXPECT_EQ(Values("profile", "order"), (std::vector<long long>{2}));
}

TEST_F(DeviceThreadTest, WithoutTheAppletNothingStartsAndTheThreadEndsAtOnce) {
    UseModel(platform::DeviceModel{});
    StartShell();
    std::filesystem::remove(device_->fs() / "Windows" / "Profiles.exe");
    // With the file gone the worker gives up before its search, so it takes no time at all. In the
    // next test the file exists but is no program, and the full search is waited out.
    EXPECT_EQ(RunThread(ProfileSwitchThread, 3), 0u);
    EXPECT_EQ(Applet(), nullptr);
    EXPECT_TRUE(Values("profile", "order").empty());
}

TEST_F(DeviceThreadTest, AnAppletWhoseWindowNeverComesIsGivenUpAfterTenSeconds) {
    UseModel(platform::DeviceModel{});
    StartShell();
    // A file of that name that is no program: the start fails and no window ever comes.
    std::ofstream(device_->fs() / "Windows" / "Profiles.exe", std::ios::trunc) << "not a program";
    // The stream above is a temporary that closes at the end of its statement, so the text is in
    // the file before the worker starts.
    const DWORD took = RunThread(ProfileSwitchThread, 3);
    // Pauses lie between the looks for the window, so there is one fewer than there are tries:
    // three tries would mean two pauses.
    EXPECT_EQ(took, DWORD{(PROFILE_SEARCH_TRIES - 1) * PROFILE_SEARCH_PAUSE});
    EXPECT_EQ(Applet(), nullptr);
    EXPECT_TRUE(Values("profile", "order").empty());
}

}  // namespace
