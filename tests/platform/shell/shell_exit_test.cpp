// A process may end as soon as the platform threads it waits for have signalled their
// end: nothing they do after that may touch what the process's exit destroys.
#include <gtest/gtest.h>

#include <string>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::RunProcess;

class ShellExitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellExitTest, AProcessEndingRightAfterTheShellEndsCleanly) {
    testing_support::TempDir dir;
    // The race is a matter of microseconds; enough runs show it nearly every time.
    for (int run = 0; run < 25; ++run) {
        const auto result = RunProcess(BuiltExecutable("orlivan_exit_probe"),
                                       {(dir.path() / "device").string(), GetParam()});
        ASSERT_EQ(result.status, 0) << "run " << run << ":\n" << result.err;
        ASSERT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Time, ShellExitTest, ::testing::Values("real", "virtual"));

}  // namespace
