// The history seen from outside: what scripted phone runs did, and what a jump of the clock
// made the phone miss, with the home screen's line about it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuiltExecutable;
using testing_support::RunProcess;

// Runs the phone on short scripts from a chosen clock time, then asks a separate `orlivan history`
// process what was recorded. SetUp points the state directory into the test's own temporary
// directory before anything is run. The device directory lasts for the whole test, so a second
// script continues on the device the first one left. Most checks compare a shortened form of the
// history lines, and a few look at full texts, the event log or screenshots.
class HistoryTest : public ::testing::Test {
protected:
    // Each test keeps its histories to itself.
    void SetUp() override { ::setenv("XDG_STATE_HOME", (dir_.path() / "state").c_str(), 1); }

    fs::path device() const { return dir_.path() / "device"; }
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    testing_support::ProcessResult Script(const std::string& text, const std::string& clock) const {
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before the phone starts. Each call replaces the previous script.
        std::ofstream(file("s.txt")) << text;
        return RunProcess(BuiltExecutable("orlivan"),
                          {"--device", device().string(), "--clock", clock, "--script",
                           file("s.txt").string(), "--events", file("e.log").string(), "Hide"});
    }
    // Expects one JSON object per line; a line that does not parse throws and fails the test.
    std::vector<nlohmann::json> History() const {
        const auto result = RunProcess(BuiltExecutable("orlivan"),
                                       {"history", "--device", device().string(), "--json"});
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<nlohmann::json> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // "HH:MM ev what" of each line.
    static std::vector<std::string> Brief(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> brief;
        for (const auto& l : lines) {
            // Characters 11 to 15 of the timestamp are the hour and minute: "2007-05-10T07:00:00"
            // with ev "missed" and what "chime" becomes "07:00 missed chime". Seconds are dropped,
            // so entries need only agree to the minute.
            brief.push_back(l["t"].get<std::string>().substr(11, 5) + " " +
                            l["ev"].get<std::string>() +
                            (l.contains("what") ? " " + l["what"].get<std::string>() : ""));
        }
        return brief;
    }
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing_support::TempDir dir_;
};

// Two hours from 11:50 end at 13:50 and pass four half-hour marks, 12:00 to 13:30, which gives
// four chimes between boot and off.
TEST_F(HistoryTest, AScriptedDayLeavesItsChimesInTheHistory) {
    const auto result = Script("wait 2h\n", "2007-05-10T11:50:00");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = History();
    EXPECT_EQ(Brief(lines), (std::vector<std::string>{"11:50 boot", "12:00 chime", "12:30 chime",
                                                      "13:00 chime", "13:30 chime", "13:50 off"}));
    // The comparison above does not stop the test, so the size is asserted before `lines[1]` is
    // read.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1]["words"], "现在时间十二点");
    EXPECT_EQ(lines[1]["text"], "chime \"现在时间十二点\"");

    // Without --json the history is prose under a heading for the day. A start of 13:15 cuts off
    // the boot and the first three chimes, leaving two entries.
    const auto since =
        RunProcess(BuiltExecutable("orlivan"),
                   {"history", "--device", device().string(), "--since", "2007-05-10T13:15:00"});
    ASSERT_EQ(since.status, 0) << since.err;
    EXPECT_EQ(since.out, "What the phone on " + device().string() +
                             " did since 2007-05-10T13:15:00:\n\n"
                             "Thursday 2007-05-10\n"
                             "  13:30:00  half-hour chime (Remind.wav)\n"
                             "  13:50:00  the phone is off\n");
}

// Both runs use the same device. The second starts 62 minutes after the first ended, and the marks
// at 07:00, 07:30 and 08:00 are listed as missed, ahead of the new boot.
TEST_F(HistoryTest, APhoneThatWasOffLooksBackOnWhatItMissed) {
    ASSERT_EQ(Script("wait 1m\n", "2007-05-10T06:58:00").status, 0);
    // Off from 06:59 to 08:01.
    ASSERT_EQ(Script("wait 1m\n", "2007-05-10T08:01:00").status, 0);
    EXPECT_EQ(Brief(History()),
              (std::vector<std::string>{"06:58 boot", "06:59 off", "07:00 missed chime",
                                        "07:30 missed chime", "08:00 missed chime", "08:01 boot",
                                        "08:02 off"}));
}

// The first clock change, 06:58:30 to 06:59:00, crosses no chime time. The second leaves from
// about 06:59:02 and crosses 07:00, 07:30 and 08:00. The phone stays on throughout, so here the
// missed chimes come after the only boot.
TEST_F(HistoryTest, SettingTheClockForwardRecordsWhatItSkippedAndTheHomeScreenSaysSoOnce) {
    const auto result = Script(
        "time 2007-05-10T06:59:00\n"
        "wait 2s\n"
        "time 2007-05-10T08:01:00\n"
        "wait 2s\n"
        "screenshot " +
            file("missed.png").string() +
            "\n"
            "key 5\n"
            "wait 2s\n"
            "screenshot " +
            file("after.png").string() + "\n",
        "2007-05-10T06:58:30");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Brief(History()),
              (std::vector<std::string>{"06:58 boot", "07:00 missed chime", "07:30 missed chime",
                                        "08:00 missed chime", "08:01 off"}));
    const auto lines = History();
    EXPECT_EQ(lines[1]["words"], "现在时间七点");
    EXPECT_EQ(lines[1]["text"], "missed: chime \"现在时间七点\"");
    // The phone itself did not catch up: it chimed nothing.
    for (const auto& e :
         testing_support::EventsOf(testing_support::ReadEvents(file("e.log")), "audio"))
        ADD_FAILURE() << "the phone played " << e.dump();
    // The home screen showed the line, and the key press took it away.
    EXPECT_NE(Read(file("missed.png")), Read(file("after.png")));
}

// A malformed time ends the command with status 2 and a message naming the option, the expected
// form and the word given.
TEST_F(HistoryTest, BadWordsAreRefused) {
    const auto result = RunProcess(BuiltExecutable("orlivan"), {"history", "--since", "yesterday"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "orlivan history: option --since expects YYYY-MM-DDTHH:MM:SS, not "
              "\"yesterday\" (see orlivan history --help)\n");
}

}  // namespace
