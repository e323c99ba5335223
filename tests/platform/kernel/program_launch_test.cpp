// What a process the phone started reads back from its environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kernel/program_launch.h"

namespace {

TEST(ProgramLaunch, AChildGoesOnFromItsParentsClockAndTickCount) {
    ::setenv("ORLIVAN_PHONE_PROCESS", "1002", 1);
    ::setenv("ORLIVAN_PHONE_CLOCK", "virtual 1178784000000", 1);
    ::setenv("ORLIVAN_PHONE_TICKS", "90061000", 1);
    auto inherited = platform::ReadInheritedLaunch();
    ASSERT_TRUE(inherited.has_value());
    EXPECT_EQ(inherited->processId, 1002u);
    EXPECT_TRUE(inherited->virtualClock);
    EXPECT_EQ(inherited->localMs, 1178784000000);
    EXPECT_EQ(inherited->ticks, 90061000u);

    // A count that cannot be read starts the child's from 0; the rest still holds.
    for (const char* bad : {"", "many", "-5"}) {
        ::setenv("ORLIVAN_PHONE_TICKS", bad, 1);
        inherited = platform::ReadInheritedLaunch();
        ASSERT_TRUE(inherited.has_value()) << bad;
        EXPECT_EQ(inherited->ticks, 0u) << bad;
    }
    ::unsetenv("ORLIVAN_PHONE_TICKS");
    inherited = platform::ReadInheritedLaunch();
    ASSERT_TRUE(inherited.has_value());
    EXPECT_EQ(inherited->ticks, 0u);

    ::unsetenv("ORLIVAN_PHONE_PROCESS");
    ::unsetenv("ORLIVAN_PHONE_CLOCK");
    EXPECT_FALSE(platform::ReadInheritedLaunch().has_value());
}

}  // namespace
