/*
 * Checks how child processes are started and awaited, and how the processes of one device share a
 * session. The launcher tests use real host programs under a virtual clock, which must stand still
 * while a child runs. The session test joins the same run folder several times to show who clears
 * it and how process ids are handed out.
 */
#include <gtest/gtest.h>

#include "platform/kernel/device_session.h"
#include "platform/kernel/process_launcher.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

class ProcessTest : public testing_support::VirtualClockTest {};

TEST_F(ProcessTest, AChildRunsToItsEndWhileThePhoneWaits) {
    platform::ProcessLauncher::Launch launch;
    // The shell exits with a code taken from its environment, so the 3 read back below shows that
    // both the environment and the exit code get through.
    launch.argv = {"/bin/sh", "-c", "exit $ORLIVAN_TEST_CODE"};
    launch.environment = {"ORLIVAN_TEST_CODE=3"};
    launch.phonePath = u"\\Program Files\\x.exe";
    // The caller chooses the id, and WaitFor finds the child by it.
    launch.processId = 4242;
    const DWORD before = GetTickCount();
    ASSERT_TRUE(platform::ProcessLauncher::Instance().Start(launch));
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(4242), 3);
    // Waiting takes real time, but the phone's ticks must not advance.
    EXPECT_EQ(GetTickCount(), before) << "virtual time moved while a child ran";
    EXPECT_EQ(platform::ProcessLauncher::Instance().Running(), 0);
    // No child was started under this id, so there is no exit code to give.
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(999), -1);
}

TEST_F(ProcessTest, AMissingExecutableFailsToStart) {
    platform::ProcessLauncher::Launch launch;
    launch.argv = {"/nonexistent/orlivan"};
    launch.processId = 4243;
    EXPECT_FALSE(platform::ProcessLauncher::Instance().Start(launch));
    Sleep(10);  // the clock still moves: no child is counted
}

TEST(DeviceSessionTest, TheFirstProcessClearsWhatAnEndedRunLeft) {
    testing_support::TempDir dir;
    // Stands for what a run that has ended left behind.
    std::filesystem::create_directories(dir.path() / "run" / "windows");
    {
        // Nobody else has joined this folder, so this session is the first and joining removes the
        // leftovers.
        auto first = platform::DeviceSession::Join(dir.path() / "run");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->first());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "run" / "windows"));
        EXPECT_EQ(first->AllocateProcessId(), 1001u);
        EXPECT_EQ(first->AllocateProcessId(), 1002u);
        // Put back to show that the second join leaves it alone, since it could belong to the
        // running first process.
        std::filesystem::create_directories(dir.path() / "run" / "windows");
        auto second = platform::DeviceSession::Join(dir.path() / "run");
        EXPECT_FALSE(second->first());
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "run" / "windows"));
        // Ids come from one count for the device: after 1001 and 1002 from the first session, the
        // second gets 1003.
        EXPECT_EQ(second->AllocateProcessId(), 1003u);
    }
    // Both sessions ended with the block above, so this one is first again and the ids restart at
    // 1001.
    auto again = platform::DeviceSession::Join(dir.path() / "run");
    EXPECT_TRUE(again->first());
    EXPECT_EQ(again->AllocateProcessId(), 1001u);
}

}  // namespace
