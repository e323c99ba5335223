// The double-press announce key, seen from outside: the `hotkey`, `key` and `audio` events of
// scripted runs from the home screen, with the program hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scheduler/scheduled_run.h"

namespace {

using scheduler_testing::Events;
using scheduler_testing::Only;
using scheduler_testing::PlayedFiles;
using scheduler_testing::ScheduledRun;
using scheduler_testing::TimeOf;
using Trail = std::vector<std::string>;

// The main window has hidden itself a second after the start; the first key goes down at
// 09:05:01.000 and comes up 50 ms later.
const char kClock[] = "2007-05-15T09:04:58";
const char kStart[] = "wait 3s\n";
const char kMain[] = "鸣钟精灵 ";

// How often the time was announced: the announcement's own prelude played.
long Announcements(const Events& events) {
    const auto played = PlayedFiles(events);
    return std::count(played.begin(), played.end(), "ReSound\\Orlivan.wav");
}

// From `from` (a time of day) on: each hotkey change as "WINDOW ACTION ID VK", with " refused"
// when it failed, and each key the program typed as "TIME typed VK down|up".
Trail KeyTrail(const Events& events, const std::string& from = "") {
    Trail trail;
    for (const auto& e : events) {
        if (TimeOf(e) < from) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "hotkey") {
            trail.push_back(e.value("window", "") + " " + e.value("action", "") + " " +
                            std::to_string(e.value("id", -1)) + " " +
                            std::to_string(e.value("vk", -1)) +
                            (e.value("ok", false) ? "" : " refused"));
        } else if (ev == "key" && e.value("source", "") == "program") {
            trail.push_back(TimeOf(e) + " typed " + std::to_string(e.value("vk", -1)) +
                            (e.value("up", false) ? " up" : " down"));
        }
    }
    return trail;
}

// The trail of a whole run past the shell's seven registrations at its start.
Trail ProgramTrail(const Events& events) {
    const Trail trail = KeyTrail(events);
    const auto shell = static_cast<long>(std::min<std::size_t>(trail.size(), 7));
    return Trail(trail.begin() + shell, trail.end());
}

std::string Main(const std::string& rest) { return std::string(kMain) + " " + rest; }

TEST(AnnounceKeyTest, ReleasesOfTheJogKeyAnnounceInPairsAndALoneOneIsReplayedHalfASecondLater) {
    struct Case {
        const char* name;
        const char* presses;
        long announcements;
        Trail replay;  // what the key did after the presses
    };
    const Trail kReplayAt550 = {Main("unregister 1001 131"), "09:05:01.550 typed 131 down",
                                "09:05:01.550 typed 131 up", Main("register 1001 131")};
    const Case cases[] = {
        {"two presses 300 ms apart", "key jog\nwait 300ms\nkey jog\n", 1, {}},
        {"one press", "key jog\n", 0, kReplayAt550},
        // The third release opens a new window of its own, which ends in a replay.
        {"three presses 300 ms apart",
         "key jog\nwait 300ms\nkey jog\nwait 300ms\nkey jog\n",
         1,
         {Main("unregister 1001 131"), "09:05:02.350 typed 131 down", "09:05:02.350 typed 131 up",
          Main("register 1001 131")}},
        // The second pair comes while the first announcement still speaks.
        {"four presses 300 ms apart",
         "key jog\nwait 300ms\nkey jog\nwait 300ms\nkey jog\nwait 300ms\nkey jog\n",
         1,
         {}},
        {"two presses 600 ms apart: two single presses",
         "key jog\nwait 600ms\nkey jog\n",
         0,
         {Main("unregister 1001 131"), "09:05:01.550 typed 131 down", "09:05:01.550 typed 131 up",
          Main("register 1001 131"), Main("unregister 1001 131"), "09:05:02.250 typed 131 down",
          "09:05:02.250 typed 131 up", Main("register 1001 131")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledRun run;
        const Events events =
            run.Run(std::string(kStart) + c.presses + "wait 5s\n", {"--clock", kClock}, "Hide");
        EXPECT_EQ(Announcements(events), c.announcements);
        EXPECT_EQ(KeyTrail(events, "09:05:00"), c.replay);
    }
}

TEST(AnnounceKeyTest, AtStartTheJogKeyIsTakenDirectlyAndTheExitLetsItGo) {
    ScheduledRun run;
    // "退出" is the menu's last entry.
    const Events events = run.Run(
        "wait 3s\nkey softright\nwait 200ms\nkey up\nkey action\nwait 2s\n", {"--clock", kClock});
    const Trail expected = {Main("unregister 1001 0 refused"), Main("register 1001 131"),
                            Main("unregister 1001 131")};
    EXPECT_EQ(ProgramTrail(events), expected);
}

TEST(AnnounceKeyTest, WhileTheHourlyChimePlaysTwoPressesAnnounceNothingAndReplayNothing) {
    ScheduledRun run;
    // The chime of 10:00:00 is still speaking a second later.
    const Events events = run.Run("wait 3s\nkey jog\nwait 300ms\nkey jog\nwait 5s\n",
                                  {"--clock", "2007-05-15T09:59:58"}, "Hide");
    const auto played = PlayedFiles(events);
    EXPECT_EQ(std::count(played.begin(), played.end(), "ReSound\\Report.wav"), 1);
    EXPECT_EQ(Announcements(events), 0);
    EXPECT_EQ(KeyTrail(events, "10:00:00"), Trail());
}

TEST(AnnounceKeyTest, TheRightSoftKeyIsTakenFromTheShellAndHandedBackForASinglePress) {
    ScheduledRun run;
    run.SetDword("HotKeyVk", 113);
    const Events events =
        run.Run(std::string(kStart) + "key softright\nwait 2s\n", {"--clock", kClock}, "Hide");
    const Trail expected = {
        // The start: the shell's hold is taken away, then the key is the program's.
        Main("unregister 1001 0 refused"), "Tray unregister 1 113", Main("register 1001 113"),
        // The single press: the shell has the key while it is replayed.
        Main("unregister 1001 113"), "Tray register 1 113", "09:05:01.550 typed 113 down",
        "09:05:01.550 typed 113 up", "Tray unregister 1 113", Main("register 1001 113")};
    EXPECT_EQ(ProgramTrail(events), expected);
    EXPECT_EQ(Announcements(events), 0);
}

TEST(AnnounceKeyTest, AfterTheReplayTheRightSoftKeyOpensTheMenuAndTheExitHandsItBack) {
    ScheduledRun run;
    run.SetDword("HotKeyVk", 113);
    // The replayed press reaches the main window's bar through the shell, which opens the
    // menu; "退出" is its last entry.
    const Events events = run.Run(
        "wait 3s\nkey softright\nwait 700ms\nkey up\nkey action\nwait 2s\n", {"--clock", kClock});
    const Trail trail = KeyTrail(events, "09:05:01");
    ASSERT_FALSE(trail.empty());
    EXPECT_EQ(trail.back(), "Tray register 1 113");
    EXPECT_EQ(trail[trail.size() - 2], Main("unregister 1001 113"));
    bool destroyed = false;
    for (const auto& e : Only(events, "window"))
        if (e.value("action", "") == "destroy" && e.value("title", "") == kMain) destroyed = true;
    EXPECT_TRUE(destroyed) << "the menu's exit ran";
}

TEST(AnnounceKeyTest, AKeyThatCannotBeTakenLeavesThePressesAloneAndTheShellItsKeys) {
    struct Case {
        const char* name;
        long hotKey;
        long vk;
    };
    const Case cases[] = {
        {"key code 0", 1, 0},
        {"key code 255", 1, 255},
        {"key code 999", 1, 999},
        // The shell holds Back and Home as well, but they are not given away.
        {"Back, held by the shell", 1, 27},
        {"Home, held by the shell", 1, 91},
        {"the option off", 0, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledRun run;
        run.SetDword("HotKey", c.hotKey);
        run.SetDword("HotKeyVk", c.vk);
        const Events events =
            run.Run(std::string(kStart) + "key jog\nwait 300ms\nkey jog\nwait 2s\n",
                    {"--clock", kClock}, "Hide");
        // Nothing held to release; then the key refused, or not asked for with the option off.
        Trail expected = {Main("unregister 1001 0 refused")};
        if (c.hotKey != 0)
            expected.push_back(Main("register 1001 " + std::to_string(c.vk) + " refused"));
        EXPECT_EQ(ProgramTrail(events), expected);
        EXPECT_EQ(Announcements(events), 0);
    }
}

}  // namespace
