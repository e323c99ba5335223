// A device's history: one file per device under the state folder, moved aside when full.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/host/phone_history.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PhoneHistoryTest, AFullFileIsMovedAsideAndBothAreRead) {
    // The state folder is pointed into the temporary folder before any history path is asked for,
    // so the test does not touch the user's own history.
    testing_support::TempDir dir;
    ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    const fs::path device = dir.path() / "my device";
    const fs::path file = platform::HistoryFile(device);
    EXPECT_EQ(file.parent_path(), dir.path() / "state" / "orlivan");
    // The device's path has slashes, but its history must be a single file name directly in the
    // folder.
    EXPECT_EQ(file.filename().string().find('/'), std::string::npos);
    EXPECT_NE(platform::HistoryFile(dir.path() / "other"), file) << "one file per device";

    std::size_t written = 0;
    {
        // The inner block ends the history object before the files are looked at.
        platform::PhoneHistory history(device);
        const platform::Happening chime{
            "2007-05-10T07:00:00.000", "chime", "", {{"words", std::string(1000, 'x')}}};
        // Enough lines for more than one full file.
        while (written * 1000 < platform::kHistoryFileMax + platform::kHistoryFileMax / 2) {
            // Each line is longer than the 1000 characters of its words, so written * 1000 stays
            // below the real size and the loop surely passes one full file.
            history.AppendMissed({chime});
            ++written;
        }
    }
    ASSERT_TRUE(fs::exists(file.string() + ".1"));
    // A file is moved only once it has reached the limit, so the old one is at least that large
    // and the current one below it.
    EXPECT_GE(fs::file_size(file.string() + ".1"), platform::kHistoryFileMax);
    EXPECT_LT(fs::file_size(file), platform::kHistoryFileMax);
    const auto lines = platform::ReadHistory(device);
    // Equal counts show that no line was lost or read twice across the move.
    EXPECT_EQ(lines.size(), written);
    EXPECT_EQ(lines.front()["ev"], "missed");
    ::unsetenv("XDG_STATE_HOME");
}

TEST(PhoneHistoryTest, TheLastOffIsFoundAtTheEndOfALongHistory) {
    testing_support::TempDir dir;
    ::setenv("XDG_STATE_HOME", (dir.path() / "state").c_str(), 1);
    const fs::path device = dir.path() / "device";
    EXPECT_FALSE(platform::LastOff(device)) << "no history yet";
    {
        platform::PhoneHistory history(device);
        const platform::Happening chime{
            "2007-05-10T07:00:00.000", "chime", "", {{"words", std::string(1000, 'x')}}};
        // Over 200,000 bytes come before the off line, so it lies far from the start of the file.
        for (int i = 0; i < 200; ++i) history.AppendMissed({chime});
        history.AppendOff("2007-05-10T08:00:00.000", true);
    }
    const auto off = platform::LastOff(device);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->t, "2007-05-10T08:00:00.000");
    EXPECT_TRUE(off->virtualClock);
    // A line cut short by a kill is passed over; a later event means the phone ran again.
    const fs::path file = platform::HistoryFile(device);
    // The broken line has no line end, so the next append begins with one to put the boot event on
    // a line of its own. Each temporary stream closes at the end of its statement, so LastOff sees
    // the text.
    std::ofstream(file, std::ios::app) << "{\"t\":\"2007-05-10T08:00";
    EXPECT_TRUE(platform::LastOff(device));
    std::ofstream(file, std::ios::app) << "\n{\"t\":\"2007-05-10T09:00:00.000\",\"ev\":\"boot\"}\n";
    EXPECT_FALSE(platform::LastOff(device));
    ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
