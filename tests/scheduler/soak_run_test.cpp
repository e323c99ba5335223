// The phone left running for days (a month on request) of virtual time with a task of every kind,
// its alarm snoozed and its countdowns answered each day: what its process holds at the end of the
// first day it still holds, no more, at the end of the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "scheduled_run.h"

namespace {

using scheduler_testing::Events;
using scheduler_testing::Only;
using scheduler_testing::ScheduledRun;

// A simulated day of this run takes some ten seconds under the sanitizers, so CI runs four;
// ORLIVAN_SOAK_DAYS=30 runs the month (at least 2).
int SoakDays() {
    const char* asked = std::getenv("ORLIVAN_SOAK_DAYS");
    const int days = asked != nullptr ? std::atoi(asked) : 4;
    return days < 2 ? 2 : days;
}

nlohmann::json ReadDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Every window of the dump, children included.
std::size_t CountWindows(const nlohmann::json& windows) {
    std::size_t count = 0;
    for (const auto& window : windows) {
        ++count;
        if (window.contains("children")) count += CountWindows(window["children"]);
    }
    return count;
}

// One day from 06:59:57: the alarm at 07:00 snoozed for five minutes and answered when it
// comes back, the profile countdown at 12:00 left to run out, the restart at 15:00 and the
// shutdown at 16:00 stopped in their countdowns; chimes every half hour and the flight
// window at night. The day's waits and keys add up to 24 hours.
std::string Day(const std::string& dumpAtItsEnd) {
    std::string day =
        "wait 5s\n"  // 07:00:02, the alarm is up
        "key softright\nwait 500ms\nkey down\nwait 500ms\nkey action\n"  // snoozed
        "wait 302s\nkey softleft\n"  // answered at about 07:05:05
        "wait 28497600ms\n"          // to 15:00:03 (a key takes 100 ms)
        "key softright\n"            // the restart is not made
        "wait 1h\nkey softright\n"   // nor the shutdown, at 16:00:03
        "wait 53993800ms\n";         // to 06:59:57 next day
    if (!dumpAtItsEnd.empty()) day += "windows " + dumpAtItsEnd + "\n";
    return day;
}

TEST(SoakRunTest, DaysOfTasksLeaveTheProcessHoldingWhatItHeldAfterTheFirst) {
    const int days = SoakDays();
    ScheduledRun run;
    run.SetTask(1, 3, "7:0:0");             // alarm
    run.SetTask(2, 2, "23:0:0", "6:0:0");   // flight window across midnight
    run.SetTask(3, 6, "12:0:0", "13:0:0");  // profile switch
    run.SetTask(4, 4, "15:0:0");            // restart
    run.SetTask(5, 5, "16:0:0");            // shutdown
    const auto first = run.device() / "day1.json";
    const auto last = run.device() / "last.json";
    std::string script;
    for (int day = 1; day <= days; ++day) {
        script += Day(day == 1 ? first.string() : day == days ? last.string() : "");
    }
    const Events events = run.Run(script, {"--clock", "2007-05-10T06:59:57"}, "Hide");

    const nlohmann::json one = ReadDump(first);
    const nlohmann::json end = ReadDump(last);
    EXPECT_EQ(one["time"], "2007-05-11T06:59:57.000");
    EXPECT_EQ(end["time"].get<std::string>().substr(11), "06:59:57.000");
    const nlohmann::json& held = one["resources"];
    const nlohmann::json& holds = end["resources"];
    for (const char* kind :
         {"fds", "threads", "kernelHandles", "gdiObjects", "registryKeys", "waveOut", "imageLists"})
        EXPECT_EQ(holds[kind], held[kind]) << kind;
    EXPECT_EQ(CountWindows(end["windows"]), CountWindows(one["windows"]));
    // The heap may differ by what a day's last sounds and messages still hold, not more.
    EXPECT_LE(holds["heapBytes"].get<long long>(), held["heapBytes"].get<long long>() + 65536)
        << "the heap grew from " << held["heapBytes"] << " to " << holds["heapBytes"];

    // Each day had its tasks: the alarm twice (snoozed); the countdowns of the profile
    // switch's start and end, of the flight window's start and end, of the restart and of
    // the shutdown; the radio off and on.
    int alarms = 0;
    int countdowns = 0;
    for (const auto& e : Only(events, "window")) {
        if (e.value("action", "") != "show") continue;
        if (e.value("title", "") == "鸣钟精灵  ") ++alarms;
        if (e.value("title", "") == "倒计时 ") ++countdowns;
    }
    EXPECT_EQ(alarms, 2 * days);
    EXPECT_EQ(countdowns, 6 * days);
    EXPECT_EQ(static_cast<int>(Only(events, "radio").size()), 2 * days);
    EXPECT_TRUE(Only(events, "power").empty()) << "every restart and shutdown was stopped";
}

}  // namespace
