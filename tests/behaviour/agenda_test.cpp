// The agenda seen from outside: the program run on a copy of a device, told by day.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "testing/phone_process.h"
#include "testing/running_phone.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuiltExecutable;
using testing_support::RunProcess;

// Each test has its own directory, and the device in it does not exist until MakeDevice runs. The
// usual order is MakeDevice, SetValue, a Files snapshot, Agenda, then a second snapshot compared
// with the first. The snapshot has to follow the last SetValue, or the test's own writes would
// count as changes.
class AgendaTest : public ::testing::Test {
protected:
    fs::path device() const { return dir_.path() / "device"; }

    // A new device, made as the phone makes it.
    void MakeDevice() const {
        // An ordinary run creates the device, and the empty script gives it nothing more to do.
        // ASSERT_EQ leaves only this helper when it fails, so the calling test goes on.
        ASSERT_EQ(RunProcess(BuiltExecutable("orlivan"),
                             {"--device", device().string(), "--script", "/dev/null"})
                      .status,
                  0);
    }
    void SetValue(const std::string& name, const std::string& type, const std::string& data) const {
        ASSERT_EQ(RunProcess(BuiltExecutable("orlivan-reg"),
                             {"--device", device().string(), "add", "HKCU\\SoftWare\\Orlivan", "/v",
                              name, "/t", type, "/d", data, "/f"})
                      .status,
                  0);
    }
    testing_support::ProcessResult Agenda(std::vector<std::string> args) const {
        // The subcommand and device go in front of the test's own options. The exit status is left
        // to the caller, because refusals are tested through here too.
        args.insert(args.begin(), {"agenda", "--device", device().string()});
        return RunProcess(BuiltExecutable("orlivan"), args);
    }
    // Every file of the device with its contents.
    std::map<std::string, std::string> Files() const {
        // Keyed by path relative to the device, so comparing two maps shows a file added, removed
        // or altered. Directories themselves are not recorded.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(device())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            // An empty file sets the fail bit on this stream, but str() still gives "", and the
            // stream is new for each file.
            text << in.rdbuf();
            files[fs::relative(entry.path(), device()).string()] = text.str();
        }
        return files;
    }
    // The lines of the text output that are not chimes, without the heading.
    static std::vector<std::string> NotChimes(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        std::string line;
        // Drops the heading. The day lines that follow are kept, as they do not contain "chime".
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (!line.empty() && line.find("chime") == std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    testing_support::TempDir dir_;
};

TEST_F(AgendaTest, ANewDeviceChimesThirtyThreeTimesADayWithItsWordsAndNothingElse) {
    MakeDevice();
    const auto before = Files();
    const auto result = Agenda({"--from", "2027-01-04T00:00:00", "--days", "2", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::map<std::string, std::vector<std::string>> chimes;  // by day: "HH:MM words"
    std::istringstream in(result.out);
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text);
        // Any other kind of event ends the test here, which is how "nothing else" is checked.
        ASSERT_EQ(line["ev"], "chime") << text;
        const std::string t = line["t"];
        // From "2027-01-04T06:00:00" the first ten characters are the day and the five from
        // position 11 are "06:00".
        chimes[t.substr(0, 10)].push_back(t.substr(11, 5) + " " + line["words"].get<std::string>());
    }
    ASSERT_EQ(chimes.size(), 2u);
    for (const auto& [day, list] : chimes) {
        // Every half hour from 06:00 to 22:00, both included: 16 hours times 2, plus 1. Entry i
        // falls i half hours after 06:00, so entry 9 is 10:30 and entry 28 is 20:00. Half hours
        // have no words, which leaves the blank after the time.
        ASSERT_EQ(list.size(), 33u) << day;
        EXPECT_EQ(list.front(), "06:00 现在时间六点");
        EXPECT_EQ(list[1], "06:30 ");
        EXPECT_EQ(list[9], "10:30 ");
        EXPECT_EQ(list[10], "11:00 现在时间十一点");
        EXPECT_EQ(list[28], "20:00 现在时间二十点");
        EXPECT_EQ(list.back(), "22:00 现在时间二十二点");
    }
    EXPECT_EQ(Files(), before) << "the agenda changed the device";

    const auto text = Agenda({"--from", "2027-01-04T00:00:00", "--days", "1"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Monday 2027-01-04\n  06:00:00  chime \"现在时间六点\"\n"
                            "  06:30:00  half-hour chime (Remind.wav)\n"),
              std::string::npos)
        << text.out;
}

TEST_F(AgendaTest, AlarmsRestartsAndFlightModeFallOnTheirDaysInOrder) {
    // This comes first because the shortcut below needs its folder: ofstream creates no
    // directories and would fail silently.
    MakeDevice();
    // The program starts with the phone, as a user who has it in the Startup folder.
    std::ofstream(device() / "fs/Windows/Startup/鸣钟精灵.lnk")
        << "#\\Program Files\\鸣钟精灵\\Orlivan.exe";
    SetValue("0Mode", "REG_DWORD", "0");  // no chimes: the rest is easier to see
    SetValue("1Mode", "REG_DWORD", "3");  // an alarm at 07:00 on weekdays
    // Only the time of day matters here: the date is in 2007, yet the alarm is expected in 2027.
    SetValue("1sTime", "REG_SZ", "2007-5-10 7:0:0");
    SetValue("1Week", "REG_DWORD", "0111110");
    SetValue("2Mode", "REG_DWORD", "4");  // a restart at 03:00
    SetValue("2sTime", "REG_SZ", "2007-5-10 3:0:0");
    SetValue("3Mode", "REG_DWORD", "2");  // flight mode from 23:00 to 06:00
    SetValue("3sTime", "REG_SZ", "2007-5-10 23:0:0");
    // The end is earlier in the day than the start, so the span runs past midnight.
    SetValue("3eTime", "REG_SZ", "2007-5-10 6:0:0");
    const auto before = Files();

    // From a Sunday: no alarm that day, one on Monday.
    const auto result = Agenda({"--from", "2027-01-10T02:00:00", "--days", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole list is compared, so an extra, missing or misplaced line fails. Restart and flight
    // mode each take effect ten seconds after their countdown begins, as 03:00:00 and 03:00:10
    // show.
    EXPECT_EQ(NotChimes(result.out),
              (std::vector<std::string>{
                  "Sunday 2027-01-10",
                  "  03:00:00  countdown of ten seconds, then restart",
                  "  03:00:10  restart",
                  "  03:00:10  the phone starts again",
                  "  06:00:00  countdown of ten seconds, which changes nothing",
                  "  23:00:00  countdown of ten seconds, then flight mode on (the radio off)",
                  "  23:00:10  flight mode on (the radio off)",
                  "Monday 2027-01-11",
                  "  03:00:00  countdown of ten seconds, then restart",
                  "  03:00:10  restart",
                  "  03:00:10  the phone starts again",
                  "  06:00:00  countdown of ten seconds, which changes nothing",
                  "  07:00:00  alarm (listed at its first ring, without snoozes)",
                  "  23:00:00  countdown of ten seconds, then flight mode on (the radio off)",
                  "  23:00:10  flight mode on (the radio off)",
              }))
        << result.out;
    EXPECT_EQ(Files(), before) << "the agenda changed the device";
}

TEST_F(AgendaTest, ADeviceWithARunningPhoneIsLeftAsItIs) {
    MakeDevice();
    SetValue("0Mode", "REG_DWORD", "0");
    SetValue("1Mode", "REG_DWORD", "3");
    SetValue("1sTime", "REG_SZ", "2007-5-10 7:0:0");
    // The log lies beside the device, not in it, so Files does not see it grow.
    testing_support::RunningPhone phone(device(), dir_.path() / "phone.log");
    ASSERT_TRUE(phone.AwaitProgram());
    // Taken only after the program is up, so that files written during its start are not blamed on
    // the agenda.
    auto before = Files();
    before.erase("registry.db-shm");  // the running phone's own index of its journal

    const auto result = Agenda({"--from", "2027-01-04T06:00:00", "--days", "1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("07:00:00  alarm"), std::string::npos) << result.out;
    auto after = Files();
    // Left out of both snapshots, since even reading an SQLite database can alter this file.
    // Everything else must match byte for byte.
    after.erase("registry.db-shm");
    EXPECT_EQ(after, before) << "the agenda changed the device of a running phone";
}

// No device is made, so the option cases also show that options are checked before the device is
// looked for.
TEST_F(AgendaTest, BadWordsAndAMissingDeviceAreRefusedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Both spellings, "--days 0" and "--days=x", are covered, and 30 February is well formed but
    // not a real day.
    const Case cases[] = {
        {{"--days", "0"}, "option --days expects a number of days from 1 to 366, not \"0\""},
        {{"--days=x"}, "option --days expects a number of days from 1 to 366, not \"x\""},
        {{"--from", "2027-02-30T00:00:00"},
         "option --from expects YYYY-MM-DDTHH:MM:SS, not \"2027-02-30T00:00:00\""},
        {{"--loud"}, "unknown option --loud"},
        {{}, "no device in " + device().string() + " (it has no device.toml)"},
    };
    for (const Case& c : cases) {
        const auto result = Agenda(c.args);
        EXPECT_EQ(result.status, 2);
        // Only the first line of the error output is compared; without a newline, find gives npos
        // and substr takes it all. Option errors end with the pointer to --help, while the missing
        // device, the one case without arguments, does not.
        EXPECT_EQ(
            result.err.substr(0, result.err.find('\n')),
            "orlivan agenda: " + c.error + (c.args.empty() ? "" : " (see orlivan agenda --help)"));
    }
    // Unlike the ordinary run in MakeDevice, the agenda must not create the device it is given.
    EXPECT_FALSE(fs::exists(device())) << "the agenda made a device";
}

}  // namespace
