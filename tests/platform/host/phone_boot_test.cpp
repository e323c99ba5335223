// The phone going down within a run: the script stopped and resumed around a restart, what
// a script may do while the phone is off, and the state a booted image takes over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/phone_boot.h"
#include "platform/host/script_runner.h"
#include "platform/kernel/clock.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

using platform::OffScript;
using platform::ScriptRunner;

// A parse error is recorded as a test failure, but the commands are still returned and the test
// goes on. The name "s.txt" is what error messages begin with.
std::vector<platform::ScriptCommand> Commands(const std::string& text) {
    std::istringstream in(text);
    platform::ScriptParse parse = platform::ParseScript(in, "s.txt");
    EXPECT_EQ(parse.error, "");
    return parse.commands;
}

// Records the keys with the phone time they came at.
class RecordingTarget : public platform::ScriptTarget {
public:
    void Key(unsigned vk, bool down) override {
        // Key 53 pressed at tick 0 becomes "53v@0", and its release at tick 20 becomes "53^@20",
        // so one comparison checks key, direction, order and time.
        keys.push_back(std::to_string(vk) + (down ? "v@" : "^@") + std::to_string(GetTickCount()));
    }
    std::string Screenshot(const std::string&) override { return ""; }
    std::string DumpWindows(const std::string&) override { return ""; }
    std::string RunProgram(const std::string&) override { return ""; }
    std::vector<std::string> keys;
};

// The test's own thread runs the script while a second thread raises down_ at a chosen phone time.
// Both wait on the virtual clock, so the moment of the stop is exact and can be compared to the
// millisecond.
class ScriptStopTest : public testing_support::VirtualClockTest {
protected:
    // The phone goes down at phone time `ms` (from a thread of its own, as a program would
    // ask), and the runner is told to stop for it.
    void GoDownAt(DWORD ms) {
        // Set before the thread exists, because the thread reads it without taking a lock.
        downAt_ = ms;
        thread_ = CreateThread(
            nullptr, 0,
            [](LPVOID self) -> DWORD {
                // A lambda must capture nothing to serve as a thread function, so the fixture
                // arrives through the parameter.
                auto* test = static_cast<ScriptStopTest*>(self);
                Sleep(test->downAt_);
                platform::Clock& clock = platform::Clock::Instance();
                // The predicate given to StopWhen reads down_ without locking anything itself, so
                // the write has to be made under the clock's lock.
                std::lock_guard guard(clock.Lock());
                test->down_ = true;
                return 0;
            },
            this, 0, nullptr);
    }
    void Stop(ScriptRunner& runner) {
        runner.StopWhen([this] { return down_; });
    }
    void TearDown() override {
        // The thread uses the fixture's members, so it must have ended before the fixture goes
        // away and before the base class tears down. Tests that never call GoDownAt have no thread
        // to wait for.
        if (thread_ != nullptr) {
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        VirtualClockTest::TearDown();
    }

    RecordingTarget target_;
    DWORD downAt_ = 0;
    bool down_ = false;  // guarded by the clock's lock
    HANDLE thread_ = nullptr;
};

TEST_F(ScriptStopTest, AWaitStopsWithWhatIsLeftOfIt) {
    ScriptRunner runner(Commands("wait 2s\nwait 10s\nkey 5\n"), "s.txt", target_);
    Stop(runner);
    GoDownAt(5000);
    EXPECT_EQ(runner.Run(), "");
    ASSERT_TRUE(runner.stopped());
    // Commands are counted from zero. The first wait ends at 2000, so by 5000 the second has used
    // 3000 of its 10000 ms: the run stops at command 1 with 7000 ms left.
    EXPECT_EQ(runner.stopped()->next, 1u);
    EXPECT_EQ(runner.stopped()->waitLeft, 7000u);
    EXPECT_EQ(GetTickCount(), 5000u);
    EXPECT_TRUE(target_.keys.empty());
}

TEST_F(ScriptStopTest, AKeyCutShortIsReleasedAndNotPressedAgain) {
    ScriptRunner runner(Commands("key 5 6\nwait 1s\n"), "s.txt", target_);
    Stop(runner);
    GoDownAt(20);
    EXPECT_EQ(runner.Run(), "");
    ASSERT_TRUE(runner.stopped());
    // The run stops past the key command, so 5 is not repeated and 6 is never pressed. The release
    // comes at 20, when the phone goes down, although a full press lasts 50 ms, as the resumed run
    // below shows.
    EXPECT_EQ(runner.stopped()->next, 1u);
    EXPECT_EQ(runner.stopped()->waitLeft, std::nullopt);
    EXPECT_EQ(target_.keys, (std::vector<std::string>{"53v@0", "53^@20"}));
}

TEST_F(ScriptStopTest, ARunResumesAtItsCommandWithTheRestOfTheWait) {
    ScriptRunner runner(Commands("wait 2s\nwait 10s\nkey 5\n"), "s.txt", target_);
    // ResumeAt comes before Run. It skips the 2s wait and replaces the 10s one with the 7000 ms
    // left over, so the key is pressed at 7000 and not at 12000.
    runner.ResumeAt(1, 7000);
    EXPECT_EQ(runner.Run(), "");
    EXPECT_FALSE(runner.stopped());
    EXPECT_EQ(target_.keys, (std::vector<std::string>{"53v@7000", "53^@7050"}));
}

TEST_F(ScriptStopTest, APhoneAlreadyGoingDownStopsTheRunBeforeItsNextCommand) {
    ScriptRunner runner(Commands("key 5\nwait 3s\n"), "s.txt", target_);
    // Written without the clock's lock, as this test starts no second thread.
    down_ = true;
    Stop(runner);
    runner.ResumeAt(1, std::nullopt);
    EXPECT_EQ(runner.Run(), "");
    ASSERT_TRUE(runner.stopped());
    EXPECT_EQ(runner.stopped()->next, 1u);
    // The wait had not begun, so nothing is recorded as left of it. An empty waitLeft thus means
    // that command 1 runs in full later, which 3000 would not distinguish from a wait that was cut
    // short.
    EXPECT_EQ(runner.stopped()->waitLeft, std::nullopt);
}

TEST_F(ScriptStopTest, PowerOnWhileThePhoneIsOnIsAnError) {
    ScriptRunner runner(Commands("wait 1s\npoweron\n"), "s.txt", target_);
    EXPECT_EQ(runner.Run(), "s.txt:2: the phone is on: poweron turns on a phone that is off");
}

TEST(OffScriptTest, WhatFollowsAPowerOff) {
    const std::int64_t at = 1'000'000;
    struct Case {
        std::string script;
        // This index and waitLeft are the input, the place where the script stopped. The fields
        // from outcome on are what RunWhileOff should return.
        std::size_t next;
        std::optional<unsigned long long> waitLeft;
        OffScript::Outcome outcome;
        // Compared only when the outcome is PowerOn.
        std::size_t resume;
        std::int64_t localMs;
        std::string error;
    };
    using Outcome = OffScript::Outcome;
    // In the third row 4000 ms remain of the first wait and the next adds 60000, so the phone
    // comes on 64000 ms after `at` and the script goes on at command 3. The fourth row starts at
    // the poweron itself, so no time passes. A time command replaces the local time, and the later
    // wait counts from there. An error keeps the time that passed before it, 1000 ms in the "key
    // 5" row.
    const Case cases[] = {
        {"", 0, std::nullopt, Outcome::End, 0, at, ""},
        {"wait 10s\n", 0, 4000, Outcome::End, 0, at + 4000, ""},
        {"wait 10s\nwait 1m\npoweron\nkey 5\n", 0, 4000, Outcome::PowerOn, 3, at + 64'000, ""},
        {"wait 10s\npoweron\n", 1, std::nullopt, Outcome::PowerOn, 2, at, ""},
        {"time 2007-05-11T07:00:00\nwait 2s\npoweron\n", 0, std::nullopt, Outcome::PowerOn, 3,
         platform::LocalDateTime::FromFields(2007, 5, 11, 7, 0, 2).ms, ""},
        {"quit\npoweron\n", 0, std::nullopt, Outcome::End, 0, at, ""},
        {"wait 1s\nkey 5\npoweron\n", 0, std::nullopt, Outcome::Error, 0, at + 1000,
         "s.txt:2: the phone is off: only wait, time, poweron and quit can follow"},
        {"run Hide\n", 0, std::nullopt, Outcome::Error, 0, at,
         "s.txt:1: the phone is off: only wait, time, poweron and quit can follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const OffScript off =
            platform::RunWhileOff(Commands(c.script), c.next, c.waitLeft, at, "s.txt");
        EXPECT_EQ(off.outcome, c.outcome);
        if (c.outcome == Outcome::PowerOn) {
            EXPECT_EQ(off.next, c.resume);
        }
        EXPECT_EQ(off.localMs, c.localMs);
        EXPECT_EQ(off.error, c.error);
    }
}

TEST(BootStateTest, ABootedImageTakesItsStateOnce) {
    EXPECT_EQ(platform::TakeBootState(), std::nullopt) << "a first start has none";
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string script = "wait 1s\nkey 5\n";
    // The script is short enough for the pipe's buffer, so the write does not block although
    // nobody is reading yet. Closing the write end afterwards is what gives the reader an end of
    // file.
    ASSERT_EQ(::write(pipe[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(pipe[1]);
    // The words are the clock mode, the local time, the descriptor to read the script from, the
    // next command and the milliseconds left of its wait, as the checks below confirm.
    const std::string value = "virtual 1178784000000 " + std::to_string(pipe[0]) + " 1 2500";
    ::setenv("ORLIVAN_PHONE_BOOT", value.c_str(), 1);
    const std::optional<platform::BootState> state = platform::TakeBootState();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->virtualClock);
    EXPECT_EQ(state->localMs, 1178784000000);
    EXPECT_EQ(state->script, script);
    EXPECT_EQ(state->next, 1u);
    EXPECT_EQ(state->waitLeft, 2500u);
    // Taking the state also removes the variable, which is why the second call finds nothing.
    EXPECT_EQ(std::getenv("ORLIVAN_PHONE_BOOT"), nullptr);
    EXPECT_EQ(platform::TakeBootState(), std::nullopt);

    // An unknown mode, a missing or unreadable time and an unreadable descriptor each reject the
    // whole value. The variable is removed even then.
    for (const char* bad : {"sleepy 5", "real", "real x", "virtual 5 notafd 1 -"}) {
        ::setenv("ORLIVAN_PHONE_BOOT", bad, 1);
        EXPECT_EQ(platform::TakeBootState(), std::nullopt) << bad;
        EXPECT_EQ(std::getenv("ORLIVAN_PHONE_BOOT"), nullptr);
    }
    ::setenv("ORLIVAN_PHONE_BOOT", "real 42", 1);
    const std::optional<platform::BootState> real = platform::TakeBootState();
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->virtualClock);
    // A mode and a time are enough. Without a descriptor there is no script to go on with, which
    // differs from an empty script.
    EXPECT_EQ(real->script, std::nullopt);
}

}  // namespace
