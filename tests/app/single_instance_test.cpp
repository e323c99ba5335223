// The single instance across real processes: the phone runs the program, a script starts it
// again on the same device as a user would, and the event log and window dumps show what
// each start did.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// Each test hands a phone script to Phone, which runs the built program to its end, and then
// judges the run from what it left behind: the exit status, the window dumps and the event log.
// MainWindow picks one window out of a dump, and WindowEventsDuring cuts the log down to one
// process's lifetime. Script, log and device share one temporary directory, so a second Phone call
// in a test would meet the first one's device and overwrite its script.
class SingleInstanceTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

    testing_support::ProcessResult Phone(const std::string& script,
                                         std::vector<std::string> extra = {}) const {
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the program opens it.
        std::ofstream(file("script.txt"), std::ios::binary) << script;
        std::vector<std::string> args = {"--device",
                                         (dir_.path() / "device").string(),
                                         "--headless",
                                         "--script",
                                         file("script.txt").string(),
                                         "--events",
                                         file("events.log").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(BuiltExecutable("orlivan"), args);
    }

    // The main window's entry of a window dump, or null.
    static nlohmann::json MainWindow(const std::filesystem::path& dump) {
        std::ifstream in(dump);
        // A dump that was never written makes parse throw, so it is not mistaken for a dump
        // without the main window.
        const nlohmann::json windows = nlohmann::json::parse(in)["windows"];
        for (const auto& w : windows) {
            // The title must match exactly, including its trailing space.
            if (w["class"] == "Dialog" && w["title"] == "鸣钟精灵 ") return w;
        }
        return nullptr;
    }

    // The window events logged between the start and the exit of process `pid`.
    static std::vector<nlohmann::json> WindowEventsDuring(const std::vector<nlohmann::json>& all,
                                                          int pid) {
        std::vector<nlohmann::json> during;
        bool running = false;
        for (const auto& e : all) {
            // Events of other pids leave the flag alone. The window events are chosen by time, not
            // by owner, so what the already running instance does meanwhile is collected too.
            if (e["ev"] == "process" && e["pid"] == pid) running = e["action"] == "start";
            if (running && e["ev"] == "window") during.push_back(e);
        }
        return during;
    }

    testing_support::TempDir dir_;
};

TEST_F(SingleInstanceTest, ASecondStartShowsTheHiddenMainWindowAndCloseTouchesNothing) {
    const auto r = Phone(
        "wait 2s\n"
        "key softleft\n"  // 隐藏
        "wait 1s\n"
        "windows " +
        file("hidden.json").string() +
        "\n"
        "run Close\n"
        "wait 1s\n"
        "windows " +
        file("still.json").string() +
        "\n"
        "run\n"
        "wait 1s\n"
        "windows " +
        file("shown.json").string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;

    const nlohmann::json hidden = MainWindow(file("hidden.json"));
    ASSERT_FALSE(hidden.is_null());
    EXPECT_FALSE(hidden["visible"]);
    EXPECT_FALSE(MainWindow(file("still.json"))["visible"]) << "a Close start shows nothing";
    const nlohmann::json shown = MainWindow(file("shown.json"));
    ASSERT_FALSE(shown.is_null());
    EXPECT_TRUE(shown["visible"]);
    EXPECT_EQ(shown["hwnd"], hidden["hwnd"]) << "the running instance, not a new one";

    const auto events = ReadEvents(file("events.log"));
    const auto processes = EventsOf(events, "process");
    // Two scripted starts give four events, start and exit for each in turn; the instance already
    // running adds none. The fixed indexes below depend on this count.
    ASSERT_EQ(processes.size(), 4u);
    EXPECT_EQ(processes[0]["args"], "Close");
    EXPECT_EQ(processes[1]["action"], "exit");
    EXPECT_EQ(processes[1]["code"], 0) << r.err;
    EXPECT_EQ(processes[2]["args"], "");
    EXPECT_EQ(processes[3]["action"], "exit");
    EXPECT_EQ(processes[3]["code"], 0) << r.err;

    EXPECT_TRUE(WindowEventsDuring(events, processes[0]["pid"]).empty());
    // The second start made no window: the running main window showed itself.
    const auto during = WindowEventsDuring(events, processes[2]["pid"]);
    // An empty list would let the loop pass without checking anything and make front() invalid.
    ASSERT_FALSE(during.empty());
    for (const auto& e : during) {
        EXPECT_NE(e["action"], "create");
        EXPECT_EQ(e["hwnd"], hidden["hwnd"]);
    }
    EXPECT_EQ(during.front()["action"], "show");
}

TEST_F(SingleInstanceTest, AHideStartDisappearsAfterAboutOneSecond) {
    // The dumps fall at 900 ms and 1100 ms, on either side of the hide expected at 1000 ms.
    const auto r = Phone(
        "wait 900ms\n"
        "windows " +
            file("early.json").string() +
            "\n"
            "wait 200ms\n"
            "windows " +
            file("late.json").string() + "\n",
        {"Hide"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(MainWindow(file("early.json"))["visible"]);
    EXPECT_FALSE(MainWindow(file("late.json"))["visible"]);
    std::vector<std::string> actions;
    for (const auto& e : EventsOf(ReadEvents(file("events.log")), "window")) {
        if (e["title"] == "鸣钟精灵 " && (e["action"] == "show" || e["action"] == "hide"))
            actions.push_back(e["action"].get<std::string>() + "@" + e["t"].get<std::string>());
    }
    // Comparing the whole list also rules out a repeated show or hide. The times can be exact to
    // the millisecond because they are the phone's own, not the host's.
    EXPECT_EQ(actions, (std::vector<std::string>{"show@2007-05-10T08:00:00.000",
                                                 "hide@2007-05-10T08:00:01.000"}));
}

}  // namespace
