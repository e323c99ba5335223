// ExitWindowsEx and the program on the screen, inside one phone process.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "aygshell.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "platform/shell/phone_power.h"
#include "platform/shell/screen_program.h"
#include "shellapi.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

using platform::PhonePower;
using platform::PowerAction;

// Base for the tests of ExitWindowsEx. The power state and the event log are single objects of the
// process, so both are put back around each test, and the log goes to a directory of the test's
// own.
class PowerApiTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        PhonePower::Instance().Reset();
        ASSERT_TRUE(platform::EventLog::Instance().Open((log_.path() / "e.jsonl").string()));
    }
    void TearDown() override {
        platform::EventLog::Instance().Close();
        PhonePower::Instance().Reset();
        VirtualClockTest::TearDown();
    }
    // Reads the log back from disk while it is still open, so a line must have reached the file by
    // the time ExitWindowsEx returns. Each line is one JSON object; other events are skipped and
    // the order is kept.
    std::vector<std::string> PowerEvents() const {
        std::ifstream in(log_.path() / "e.jsonl");
        std::vector<std::string> actions;
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            if (json["ev"] == "power") actions.push_back(json["action"]);
        }
        return actions;
    }

    testing_support::TempDir log_;
};

TEST_F(PowerApiTest, TheFlagsSayWhatThePhoneDoes) {
    struct Case {
        UINT flags;
        BOOL result;
        // Empty when the call is refused and no request may be recorded.
        std::optional<PowerAction> action;
    };
    const Case cases[] = {
        {EWX_REBOOT, TRUE, PowerAction::Reboot},
        {EWX_POWEROFF, TRUE, PowerAction::PowerOff},
        {EWX_SHUTDOWN, TRUE, PowerAction::PowerOff},
        {EWX_REBOOT | EWX_FORCE, TRUE, PowerAction::Reboot},
        {EWX_LOGOFF, FALSE, std::nullopt},
        {EWX_REBOOT | EWX_POWEROFF, FALSE, std::nullopt},
        {0x100, FALSE, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Without this the first case would decide all later ones, because only the first request
        // counts.
        PhonePower::Instance().Reset();
        // A value that neither outcome uses, so the check below proves that the call sets the
        // error on success as well.
        SetLastError(0xDEAD);
        EXPECT_EQ(ExitWindowsEx(c.flags, 0), c.result);
        EXPECT_EQ(GetLastError(),
                  static_cast<DWORD>(c.result ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER));
        EXPECT_EQ(PhonePower::Instance().Requested(), c.action);
    }
    // Only the four accepted cases leave a line, and a shutdown is logged as a power-off.
    EXPECT_EQ(PowerEvents(),
              (std::vector<std::string>{"reboot", "poweroff", "poweroff", "reboot"}));
}

TEST_F(PowerApiTest, TheFirstRequestCountsAndIsSignalled) {
    HANDLE requested = PhonePower::Instance().RequestedEvent();
    // A timeout of 0 only polls the event, so the test does not wait here.
    EXPECT_EQ(WaitForSingleObject(requested, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF, 0));
    // The later request still reports success, but it changes neither the recorded action nor the
    // log.
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(PhonePower::Instance().Requested(), PowerAction::PowerOff);
    EXPECT_EQ(WaitForSingleObject(requested, 0), WAIT_OBJECT_0);
    EXPECT_EQ(PowerEvents(), (std::vector<std::string>{"poweroff"}));
}

TEST_F(PowerApiTest, AWaiterOnTheClockIsWokenByTheRequest) {
    // The request comes from a second thread at 300 ms of virtual time, while this one waits on
    // the clock.
    HANDLE asker = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(300);
            ExitWindowsEx(EWX_REBOOT, 0);
            return 0;
        },
        nullptr, 0, nullptr);
    platform::Clock& clock = platform::Clock::Instance();
    {
        std::unique_lock lock(clock.Lock());
        // The deadline lies a minute ahead. The wait returns true only if the condition holds, so
        // the request itself has to wake it.
        EXPECT_TRUE(clock.Wait(
            lock, [] { return PhonePower::Instance().Requested().has_value(); },
            clock.Now() + 60'000));
    }
    // Had the waiter slept on to its deadline, the clock would stand far beyond 300.
    EXPECT_EQ(GetTickCount(), 300u);
    WaitForSingleObject(asker, INFINITE);
    CloseHandle(asker);
}

TEST_F(PowerApiTest, TheRequestIsLoggedBeforeAnyoneCanSeeIt) {
    // Whoever sees the request closes the log and ends the process: the line must be there
    // by then.
    std::vector<bool> seenWhenLogged;
    // The listener runs while the event is being logged and notes whether the request is already
    // visible at that moment.
    const int id = platform::EventLog::Instance().Listen(
        [&](const std::string&, std::string_view ev, const nlohmann::ordered_json&) {
            if (ev == "power")
                seenWhenLogged.push_back(PhonePower::Instance().Requested().has_value());
        });
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    // The listener refers to the local vector, so it has to be removed before the test returns.
    platform::EventLog::Instance().StopListening(id);
    // One entry, and it is false: the event was logged once, before the request could be seen.
    EXPECT_EQ(seenWhenLogged, std::vector<bool>{false});
    EXPECT_EQ(PhonePower::Instance().Requested(), PowerAction::Reboot);
}

// The program on the screen, and ShellExecuteEx of the program's file around it.
class ScreenProgramTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        session_ = platform::DeviceSession::Join(device_.root() / "run");
        // Another process of the program is a shell that ends with the code its word gives.
        platform::SetProgramLaunchSettings({"/bin/sh", {"-c", "exit \"$0\""}, session_.get()});
        // A manual-reset event stays set, so the test and TearDown may both set it and a later
        // wait still passes.
        quit_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        s_quit = quit_;
    }
    void TearDown() override {
        // The order matters: the entry is released first, then its end is awaited, and only then
        // is the handle it waits on closed. The wait has a limit, so it also returns when no
        // program ran on the screen.
        SetEvent(quit_);
        WaitForSingleObject(platform::ScreenProgram::Instance().EndedEvent(), 1000);
        // The screen program outlives the fixture; an entry left behind would still be there for
        // the next test.
        platform::ScreenProgram::Instance().SetEntry(nullptr);
        CloseHandle(quit_);
        // The settings hold a plain pointer to session_, so they are cleared before the fixture
        // destroys it.
        platform::SetProgramLaunchSettings({});
        VirtualClockTest::TearDown();
    }
    static BOOL Open(LPCWSTR parameters) {
        SHELLEXECUTEINFO info{};
        info.cbSize = 60;
        info.lpFile = u"\\Program Files\\鸣钟精灵\\Orlivan.exe";
        info.lpParameters = parameters;
        return ShellExecuteEx(&info);
    }

    // Static, so that an entry without captures can reach it.
    static inline HANDLE s_quit = nullptr;
    static inline std::u16string s_commandLine;
    testing_support::TempDevice device_;
    std::unique_ptr<platform::DeviceSession> session_;
    HANDLE quit_ = nullptr;
};

TEST_F(ScreenProgramTest, TheFirstStartComesUpOnTheScreenAndTheNextIsAnotherProcess) {
    platform::ScreenProgram& program = platform::ScreenProgram::Instance();
    // Stands in for the program: it stores its command line, stays until s_quit is set and ends
    // with 7, which ExitCode must return below.
    program.SetEntry([](std::u16string commandLine) -> DWORD {
        s_commandLine = commandLine;
        WaitForSingleObject(s_quit, INFINITE);
        return 7;
    });
    ASSERT_TRUE(Open(u"Hide"));
    EXPECT_TRUE(program.Running());
    // Gives the entry a turn to store its command line; Running is already true as soon as the
    // start returns.
    Sleep(1);
    EXPECT_EQ(s_commandLine, u"Hide");
    // The first start ran inside this process and launched no other.
    EXPECT_EQ(platform::ProcessLauncher::Instance().Running(), 0);
    // While it runs, the program's file is another process of it.
    ASSERT_TRUE(Open(u"5"));
    // sh -c takes the word after its script as $0, so the parameter 5 becomes the exit code 5.
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(1001), 5);
    EXPECT_FALSE(program.Start(u"again"));

    // The end of the other process must not count as the end of the program on the screen.
    EXPECT_EQ(WaitForSingleObject(program.EndedEvent(), 0), WAIT_TIMEOUT);
    SetEvent(quit_);
    EXPECT_EQ(WaitForSingleObject(program.EndedEvent(), INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(program.Running());
    EXPECT_EQ(program.ExitCode(), 7u);
}

TEST_F(ScreenProgramTest, WithoutAProgramForTheScreenEveryStartIsAProcess) {
    // No entry is set in this test, so Start refuses and even the first ShellExecuteEx launches a
    // process.
    EXPECT_FALSE(platform::ScreenProgram::Instance().Start(u"Hide"));
    ASSERT_TRUE(Open(u"3"));
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(1001), 3);
}

}  // namespace
