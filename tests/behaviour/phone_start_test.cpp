// The phone seen from outside: host options, device directory, scripts and the event log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

class PhoneStartTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing_support::ProcessResult Phone(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--device", device().string()});
        return RunProcess(BuiltExecutable("orlivan"), args);
    }

    testing_support::TempDir dir_;
};

TEST_F(PhoneStartTest, AScriptedRunStartsTheProgramAgainAndLogsIt) {
    Write("s.txt", "wait 2s\nrun Close\nwait 500ms\n");
    const auto r = Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = ReadEvents(file("e.log"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["ev"], "boot");
    EXPECT_EQ(events.front()["t"], "2007-05-10T08:00:00.000");
    const auto processes = EventsOf(events, "process");
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0]["action"], "start");
    EXPECT_EQ(processes[0]["path"], "\\Program Files\\鸣钟精灵\\Orlivan.exe");
    EXPECT_EQ(processes[0]["args"], "Close");
    EXPECT_EQ(processes[0]["t"], "2007-05-10T08:00:02.000");
    EXPECT_EQ(processes[1]["action"], "exit");
    EXPECT_EQ(processes[1]["code"], 0);
    EXPECT_EQ(processes[1]["pid"], processes[0]["pid"]);
}

TEST_F(PhoneStartTest, EachRunBeginsItsEventLogAfreshAndWhatItStartsWritesOn) {
    Write("e.log", "{\"t\":\"2001-01-01T00:00:00.000\",\"ev\":\"boot\"}\n");
    Write("s.txt", "wait 1s\nrun Close\nwait 1s\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto r =
            Phone({"--script", file("s.txt").string(), "--events", file("e.log").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto events = ReadEvents(file("e.log"));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front()["ev"], "boot");
        EXPECT_EQ(events.front()["t"], "2007-05-10T08:00:00.000");
        EXPECT_EQ(EventsOf(events, "boot").size(), 1u) << "this run's boot only";
        // The process the phone started opened the same log and left what was there.
        EXPECT_EQ(EventsOf(events, "process").size(), 2u);
    }
}

TEST_F(PhoneStartTest, TwoRunsOfOneScriptGiveTheSameLog) {
    Write("s.txt", "wait 1s\nrun Close\ntime 2007-05-10T13:59:59\nwait 2s\nkey 5 action\nrun\n");
    std::string logs[2];
    for (int i = 0; i < 2; ++i) {
        std::filesystem::remove_all(device());
        const auto log = file("e" + std::to_string(i) + ".log");
        ASSERT_EQ(Phone({"--script", file("s.txt").string(), "--events", log.string()}).status, 0);
        logs[i] = Read(log);
    }
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

TEST_F(PhoneStartTest, UnusableOptionsAndScriptsExitTwoWithOneLine) {
    Write("bad.txt", "wait 1s\nkey softmiddle\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--screen", "big"},
         "orlivan: option --screen expects WIDTHxHEIGHT, not \"big\" (see orlivan --help)"},
        {{"--script", file("bad.txt").string()},
         "orlivan: " + file("bad.txt").string() + ":2: unknown key \"softmiddle\""},
        {{"--script", file("missing.txt").string()},
         "orlivan: cannot read script " + file("missing.txt").string()},
        {{"--nonsense"}, "orlivan: unknown option --nonsense (see orlivan --help)"},
        {{"-x", "Hide"}, "orlivan: unknown option -x (see orlivan --help)"},
    };
    for (const Case& c : cases) {
        const auto r = Phone(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(PhoneStartTest, HelpListsTheOptionsTheScriptCommandsAndTheKeysAndStartsNothing) {
    const char* const listed[] = {
        "--device DIR",
        "--screen WxH",
        "--pocketpc",
        "--os",
        "--headless",
        "--clock",
        "--script FILE",
        "--events FILE",
        "--capture FILE.wav",
        "--version",
        "wait DURATION",
        "key K",
        "keydown K",
        "keyup K",
        "time YYYY",
        "screenshot FILE",
        "windows FILE",
        "run [command line]",
        "poweron",
        "quit",
        "docs/automation.md",
    };
    const char* const keys[] = {"softleft", "softright", "talk",    "end",    "home",  "back",
                                "action",   "up",        "down",    "left",   "right", "star",
                                "hash",     "volup",     "voldown", "record", "jog"};
    for (const char* word : {"-h", "--help"}) {
        SCOPED_TRACE(word);
        const auto r = Phone({word, "Hide"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const char* text : listed) EXPECT_NE(r.out.find(text), std::string::npos) << text;
        for (const char* key : keys) {
            bool named = false;
            for (const char* after : {" ", ",", "\n"})
                named = named || r.out.find(" " + std::string(key) + after) != std::string::npos;
            EXPECT_TRUE(named) << key;
        }
        EXPECT_FALSE(std::filesystem::exists(device())) << "the phone was not turned on";
    }
}

TEST_F(PhoneStartTest, ADamagedDeviceFileOrRegistryIsNamedAndLeftAsItIs) {
    ASSERT_EQ(Phone({"--script", "/dev/null"}).status, 0);  // creates the device
    const auto model = device() / "device.toml";
    const std::string good = Read(model);

    std::ofstream(model, std::ios::binary) << "[screen]\nwidth = \"wide\"\n";
    auto r = Phone({});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(model.string() + ":2:"), std::string::npos) << r.err;
    EXPECT_EQ(Read(model), "[screen]\nwidth = \"wide\"\n");

    std::ofstream(model, std::ios::binary) << good;
    const auto registry = device() / "registry.db";
    std::ofstream(registry, std::ios::binary) << std::string(4096, 'x');
    r = Phone({});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("registry.db"), std::string::npos) << r.err;
    EXPECT_EQ(Read(registry), std::string(4096, 'x'));
}

}  // namespace
