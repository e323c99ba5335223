// StartUp.exe, the program's launcher, seen from outside: a phone restarted by a task boots
// and its Startup folder's shortcut starts the launcher, which brings the program up hidden.
#include <gtest/gtest.h>

#include <fstream>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

class StartupLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A restart task at 08:00:05; its countdown takes ten seconds.
        Write(file("tasks.reg"),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SoftWare\\Orlivan]\n"
              "\"1Mode\"=dword:00000004\n\"1sTime\"=\"2007-5-10 8:0:5\"\n");
        ASSERT_EQ(RunProcess(BuiltExecutable("orlivan-reg"),
                             {"--device", device().string(), "import", file("tasks.reg").string()})
                      .status,
                  0);
    }
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path fs() const { return device() / "fs"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The autostart shortcut as the options make it, the launcher at `launcher`.
    void WriteAutostart(const std::string& launcher, const std::string& program) const {
        const std::string target = "\"" + launcher + "\" " + program;
        Write(fs() / "Windows" / "Startup" / "Orlivan.lnk", "99#" + target);
    }
    std::vector<nlohmann::json> Run(const std::string& script) {
        Write(file("s.txt"), script);
        const auto r = RunProcess(BuiltExecutable("orlivan"),
                                  {"--device", device().string(), "--headless", "--script",
                                   file("s.txt").string(), "--events", file("e.log").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadEvents(file("e.log"));
    }
    // "action title" of the main window's events after the second boot.
    static std::vector<std::string> MainWindowAfterBoot(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> seen;
        int boots = 0;
        for (const auto& e : events) {
            if (e["ev"] == "boot") ++boots;
            if (boots == 2 && e["ev"] == "window" && e["title"] == "鸣钟精灵 " &&
                (e["action"] == "show" || e["action"] == "hide"))
                seen.push_back(e["action"].get<std::string>() + "@" + e["t"].get<std::string>());
        }
        return seen;
    }

    testing_support::TempDir dir_;
};

TEST_F(StartupLauncherTest, TheBootedPhoneComesUpWithTheProgramHiddenAndChiming) {
    std::filesystem::copy_file(fs() / "Program Files" / "鸣钟精灵" / "StartUp.exe",
                               fs() / "Windows" / "StartUp.exe");
    WriteAutostart("\\Windows\\StartUp.exe", "\\Program Files\\鸣钟精灵\\Orlivan.exe");
    const auto events = Run("wait 61m\n");
    // Shown by the system after its start, hidden a second later, as a "Hide" start is.
    EXPECT_EQ(
        MainWindowAfterBoot(events),
        (std::vector<std::string>{"show@2007-05-10T08:00:15.000", "hide@2007-05-10T08:00:16.000"}));
    bool chimed = false;
    for (const auto& e : EventsOf(events, "audio")) {
        if (e["action"] == "play" && e["t"] == "2007-05-10T09:00:00.000")
            chimed = e["file"] == "\\Program Files\\鸣钟精灵\\ReSound\\Report.wav";
    }
    EXPECT_TRUE(chimed);
}

TEST_F(StartupLauncherTest, APathThatNamesNoProgramIsSaidOnceAndNothingElseStarts) {
    struct Case {
        const char* what;
        std::string launcher;
        std::string program;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"a program that is not there", "\\Program Files\\鸣钟精灵\\StartUp.exe",
         "\\Program Files\\鸣钟精灵\\Gone.exe", 1},
        {"a folder", "\\Program Files\\鸣钟精灵\\StartUp.exe", "\\Program Files", 1},
        {"no launcher in the Windows folder", "\\Windows\\StartUp.exe",
         "\\Program Files\\鸣钟精灵\\Orlivan.exe", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAutostart(c.launcher, c.program);
        const auto events = Run("wait 10m\n");
        EXPECT_TRUE(MainWindowAfterBoot(events).empty());
        const auto boxes = EventsOf(events, "message-box");
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(boxes[0]["title"], "StartUp");
            EXPECT_NE(boxes[0]["text"].get<std::string>().find(c.program), std::string::npos);
        }
    }
}

}  // namespace
