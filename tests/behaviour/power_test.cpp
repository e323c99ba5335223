// Restarts and power-offs seen from outside: a phone whose program asks for them (the
// power probe), run with scripts and without, through its event log and window dumps.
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

class PowerTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    void Write(const std::filesystem::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A scripted run of the probe phone with `program` as its program's command line.
    // "DUMP" in the script stands for the window dump's file.
    testing_support::ProcessResult Run(std::string script, const std::string& program) {
        for (std::size_t at; (at = script.find("DUMP")) != std::string::npos;)
            script.replace(at, 4, file("w.json").string());
        Write(file("s.txt"), script);
        LeaveAnOldLog();
        return RunProcess(BuiltExecutable("orlivan_power_probe"),
                          {"--device", device().string(), "--script", file("s.txt").string(),
                           "--events", file("e.log").string(), program});
    }
    // What an earlier run left in the log file: a run begins it afresh, and the phone that
    // boots again within the run goes on with it.
    void LeaveAnOldLog() const {
        Write(file("e.log"), "{\"t\":\"2001-01-01T00:00:00.000\",\"ev\":\"boot\"}\n");
    }
    std::vector<nlohmann::json> Events() const { return ReadEvents(file("e.log")); }
    // "ev@time" of the boot and power events, in their order.
    std::vector<std::string> PowerHistory() const {
        std::vector<std::string> history;
        for (const auto& e : Events()) {
            if (e["ev"] == "boot") history.push_back("boot@" + e["t"].get<std::string>());
            if (e["ev"] == "power")
                history.push_back(e["action"].get<std::string>() + "@" + e["t"].get<std::string>());
        }
        return history;
    }
    nlohmann::json Dump() const {
        std::ifstream in(file("w.json"));
        return nlohmann::json::parse(in);
    }
    static std::string FirstLine(const std::string& text) {
        return text.substr(0, text.find('\n'));
    }

    testing_support::TempDir dir_;
};

TEST_F(PowerTest, ARestartInAScriptBootsThePhoneAndTheWaitGoesOn) {
    const auto r = Run("wait 3s\nwait 10s\nwindows DUMP\n", "later 5 reboot");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PowerHistory(), (std::vector<std::string>{"boot@2007-05-10T08:00:00.000",
                                                        "reboot@2007-05-10T08:00:05.000",
                                                        "boot@2007-05-10T08:00:05.000"}));
    // Thirteen seconds of the script, five of them before the restart.
    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump["time"], "2007-05-10T08:00:13.000");
    // The booted phone started nothing: its Startup folder is empty.
    for (const auto& w : dump["windows"]) EXPECT_NE(w["class"], "ProbeWindow");
}

TEST_F(PowerTest, TheSameScriptGivesTheSameLogAcrossARestart) {
    std::string logs[2];
    for (std::string& log : logs) {
        std::filesystem::remove_all(device());
        ASSERT_EQ(Run("wait 2s\nkey down\nwait 5s\n", "later 1 reboot").status, 0);
        std::ifstream in(file("e.log"));
        std::ostringstream s;
        s << in.rdbuf();
        log = s.str();
    }
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

TEST_F(PowerTest, TheBootedPhoneStartsWhatItsStartupFolderHolds) {
    ASSERT_EQ(Run("", "").status, 0);  // creates the device
    const auto startup = device() / "fs" / "Windows" / "Startup";
    // A shortcut in the phone's form (the target's length, '#', the quoted target and its
    // arguments) to the program, and a copy of the profile applet.
    const std::string target = "\"\\Program Files\\鸣钟精灵\\Orlivan.exe\" window Hello";
    Write(startup / "A.lnk", "46#" + target + "\r\n");
    std::filesystem::copy_file(device() / "fs" / "Windows" / "Profiles.exe",
                               startup / "B Profiles.exe");

    const auto r = Run("wait 1s\nwindows DUMP\n", "reboot");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> created;
    for (const auto& e : EventsOf(Events(), "window")) {
        if (e["action"] == "create" && e["t"] == "2007-05-10T08:00:00.000" &&
            (e["class"] == "ProbeWindow" || e["class"] == "Dialog"))
            created.push_back(e["title"]);
    }
    EXPECT_EQ(created, (std::vector<std::string>{"Hello", "情景模式"}));
    // The program runs on the phone's screen, as its first process.
    bool onScreen = false;
    const nlohmann::json dump = Dump();
    for (const auto& w : dump["windows"]) {
        if (w["class"] == "ProbeWindow") onScreen = w["process"] == 1001 && w["visible"] == true;
    }
    EXPECT_TRUE(onScreen);
    EXPECT_TRUE(EventsOf(Events(), "process").empty()) << "no other process was started";
}

TEST_F(PowerTest, AfterAPowerOffTheScriptTurnsThePhoneOnOrTheRunEnds) {
    struct Case {
        std::string script;
        int status;
        std::vector<std::string> history;
        std::string error;  // the first line of standard error
    };
    const std::string off = "poweroff@2007-05-10T08:00:02.000";
    const std::string on = "boot@2007-05-10T08:00:00.000";
    const Case cases[] = {
        {"wait 10s\n", 0, {on, off}, ""},
        {"wait 10s\nquit\nwindows DUMP\n", 0, {on, off}, ""},
        // The rest of the wait and the hour pass with the phone off.
        {"wait 10s\nwait 1h\npoweron\nwait 1s\nwindows DUMP\n",
         0,
         {on, off, "boot@2007-05-10T09:00:10.000"},
         ""},
        {"wait 5s\ntime 2007-05-11T07:00:00\npoweron\nwindows DUMP\n",
         0,
         {on, off, "boot@2007-05-11T07:00:00.000"},
         ""},
        {"wait 10s\nwindows DUMP\n",
         2,
         {on, off},
         ":2: the phone is off: only wait, time, poweron and quit can follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::remove_all(device());
        std::filesystem::remove(file("w.json"));
        const auto r = Run(c.script, "later 2 poweroff");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(PowerHistory(), c.history);
        if (c.error.empty()) {
            EXPECT_EQ(r.err.find("orlivan:"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(FirstLine(r.err), "orlivan: " + file("s.txt").string() + c.error);
        }
        if (c.history.size() == 3) {
            ASSERT_TRUE(std::filesystem::exists(file("w.json")));
            EXPECT_EQ(Dump()["time"].get<std::string>().substr(0, 10),
                      c.history.back().substr(5, 10));
        } else {
            EXPECT_FALSE(std::filesystem::exists(file("w.json")));
        }
    }
}

TEST_F(PowerTest, PowerOnIsForAPhoneThatIsOff) {
    const auto r = Run("wait 1s\npoweron\n", "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(FirstLine(r.err), "orlivan: " + file("s.txt").string() +
                                    ":2: the phone is on: poweron turns on a phone that is off");
}

TEST_F(PowerTest, WithoutAScriptAPowerOffEndsTheRunAndARestartBootsAgain) {
    struct Case {
        std::string program;
        std::vector<std::string> power;  // the boot and power events, without their times
    };
    const Case cases[] = {
        {"poweroff", {"boot", "poweroff"}},
        // The booted phone has nothing to start and nobody watching: the run ends.
        {"reboot", {"boot", "reboot", "boot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        LeaveAnOldLog();
        const auto r = RunProcess(BuiltExecutable("orlivan_power_probe"),
                                  {"--device", device().string(), "--headless", "--events",
                                   file("e.log").string(), c.program});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> power;
        for (const auto& e : Events()) {
            if (e["ev"] == "boot") power.push_back("boot");
            if (e["ev"] == "power") power.push_back(e["action"]);
        }
        EXPECT_EQ(power, c.power);
    }
}

}  // namespace
