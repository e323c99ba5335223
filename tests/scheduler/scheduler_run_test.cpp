// The scheduler seen from outside: tasks set with the registry tool, the phone run in
// virtual time by a script, and what it did read from the event log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scheduler/scheduled_run.h"

namespace {

using scheduler_testing::Events;
using scheduler_testing::Only;
using scheduler_testing::PlayedFiles;
using scheduler_testing::ScheduledRun;
using scheduler_testing::TimeOf;

const std::string kAlarmTitle = "鸣钟精灵  ";  // two blanks
const std::string kMainTitle = "鸣钟精灵 ";
const std::string kCountTitle = "倒计时 ";

// The times ("HH:MM:SS.mmm") of the window events of one action on windows of one title.
std::vector<std::string> WindowTimes(const Events& events, const std::string& action,
                                     const std::string& title) {
    std::vector<std::string> times;
    for (const auto& e : Only(events, "window")) {
        if (e["action"] == action && e["title"] == title) times.push_back(TimeOf(e));
    }
    return times;
}

// A played series: the time it began and its files, split where a chime's first file plays.
struct Series {
    std::string time;
    std::vector<std::string> files;
};

std::vector<Series> ChimeSeries(const Events& events) {
    std::vector<Series> series;
    for (const auto& e : Only(events, "audio")) {
        if (e["action"] != "play") continue;
        std::string file = e["file"];
        const std::string folder = "\\Program Files\\鸣钟精灵\\";
        if (file.rfind(folder, 0) == 0) file = file.substr(folder.size());
        if (file == "ReSound\\Report.wav" || file == "ReSound\\Remind.wav" || series.empty())
            series.push_back({TimeOf(e), {}});
        series.back().files.push_back(file);
    }
    return series;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---------------------------------------------------------------------------------------
// Chimes

TEST(ChimeRunTest, AFreshPhoneChimesOnTheHoursAndHalfHoursOfItsWindowAndDoesNothingElse) {
    ScheduledRun run;
    const Events events = run.Run("wait 24h\n", {"--clock", "2007-05-10T00:00:00"});
    const auto series = ChimeSeries(events);
    std::vector<std::string> hours, halves;
    for (const auto& s : series) {
        if (s.files.front() == "ReSound\\Report.wav") {
            hours.push_back(s.time);
            // The prelude, the intro, the hour's recordings and the word after the hour.
            ASSERT_GE(s.files.size(), 4u) << s.time;
            EXPECT_EQ(s.files[1], "Sound\\Orlivan.wav") << s.time;
            EXPECT_EQ(s.files.back(), "Sound\\Order.wav") << s.time;
        } else {
            halves.push_back(s.time);
            EXPECT_EQ(s.files, std::vector<std::string>{"ReSound\\Remind.wav"}) << s.time;
        }
    }
    std::vector<std::string> wantHours, wantHalves;
    char text[16];
    for (int h = 6; h <= 22; h++) {
        std::snprintf(text, sizeof(text), "%02d:00:00.000", h);
        wantHours.push_back(text);
        if (h < 22) {
            std::snprintf(text, sizeof(text), "%02d:30:00.000", h);
            wantHalves.push_back(text);
        }
    }
    EXPECT_EQ(hours, wantHours);
    EXPECT_EQ(halves, wantHalves);
    for (const auto& s : series) {
        if (s.time == "14:00:00.000") {
            EXPECT_EQ(s.files, (std::vector<std::string>{"ReSound\\Report.wav",
                                                         "Sound\\Orlivan.wav", "Sound\\10.wav",
                                                         "Sound\\4.wav", "Sound\\Order.wav"}));
        }
    }
    // Nothing else: no window after the start, no radio, no power request, no profile.
    for (const auto& e : Only(events, "window")) EXPECT_LT(TimeOf(e), "00:00:03") << e.dump();
    for (const char* ev : {"radio", "register", "bluetooth", "power", "profile", "message-box"})
        EXPECT_TRUE(Only(events, ev).empty()) << ev;
}

TEST(ChimeRunTest, WindowsAcrossMidnightAndTheWholeDayHalfOnlyForOneAndOneChimeForTwoSlots) {
    ScheduledRun run;
    // Slot 0: 22:00-02:00 across midnight, "Half" 2, which is not 1: no half-hour chime.
    run.SetTask(0, 1, "22:0:0", "2:0:0");
    run.SetDword("0Half", 2);
    // Slot 1: 01:00-01:00, the whole day, with half-hour chimes. Inside slot 0's window
    // both are due: slot 0 chimes and slot 1 finds the queue busy.
    run.SetTask(1, 1, "1:0:0", "1:0:0");
    const Events events = run.Run("wait 330m\n", {"--clock", "2007-05-10T21:59:50"});
    std::vector<std::string> hours, halves;
    for (const auto& s : ChimeSeries(events))
        (s.files.front() == "ReSound\\Report.wav" ? hours : halves).push_back(s.time);
    // Midnight's chime comes at 00:00:01, the second that counts as 0.
    EXPECT_EQ(hours, (std::vector<std::string>{"22:00:00.000", "23:00:00.000", "00:00:01.000",
                                               "01:00:00.000", "02:00:00.000", "03:00:00.000"}));
    EXPECT_EQ(halves, (std::vector<std::string>{"22:30:00.000", "23:30:00.000", "00:30:00.000",
                                                "01:30:00.000", "02:30:00.000"}));
}

// ---------------------------------------------------------------------------------------
// Alarms

TEST(AlarmRunTest, TheAlarmRingsOverAHiddenProgramAndASnoozeOfFiveMinutesBringsItBack) {
    ScheduledRun run;
    run.SetDword("0Mode", 0);
    run.SetTask(1, 3, "7:0:0");
    const Events events = run.Run(
        "wait 5s\n"
        "windows " +
            (run.device() / "alarm.json").string() +
            "\n"
            // "推迟" opens the snooze menu; its second entry is "推迟05分钟".
            "key softright\nwait 500ms\nkey down\nwait 500ms\nkey action\n"
            "wait 302s\nkey softleft\nwait 10m\n",
        {"--clock", "2007-05-10T06:59:57"}, "Hide");
    const std::string dump = Read(run.device() / "alarm.json");
    EXPECT_NE(dump.find("鸣钟精灵  "), std::string::npos);

    // The snooze is chosen at 07:00:03.200 and runs from then.
    EXPECT_EQ(WindowTimes(events, "show", kAlarmTitle),
              (std::vector<std::string>{"07:00:00.000", "07:05:03.200"}));
    // Hidden a second after its "Hide" start, shown under each alarm, hidden after it.
    EXPECT_EQ(WindowTimes(events, "show", kMainTitle),
              (std::vector<std::string>{"06:59:57.000", "07:00:00.000", "07:05:03.200"}));
    EXPECT_EQ(WindowTimes(events, "hide", kMainTitle),
              (std::vector<std::string>{"06:59:58.000", "07:00:03.200", "07:05:05.300"}));
    for (const auto& f : PlayedFiles(events)) EXPECT_EQ(f, "ReSound\\Alarm.wav");
    EXPECT_FALSE(PlayedFiles(events).empty());
}

TEST(AlarmRunTest, TwoAlarmsOfOneSecondComeOneAfterTheOtherAndOneWhileAnAlarmIsUpIsDropped) {
    ScheduledRun run;
    run.SetDword("0Mode", 0);
    run.SetTask(2, 3, "7:0:0");
    run.SetTask(5, 3, "7:0:0");
    run.SetTask(7, 3, "7:0:3");  // due while slot 2's alarm is up
    const Events events = run.Run("wait 7s\nkey softleft\nwait 5s\nkey softleft\nwait 1m\n",
                                  {"--clock", "2007-05-10T06:59:58"});
    // Slot 5's alarm follows slot 2's "完成" within the same evaluation of 07:00:00.
    EXPECT_EQ(WindowTimes(events, "show", kAlarmTitle),
              (std::vector<std::string>{"07:00:00.000", "07:00:05.000"}));
}

TEST(AlarmRunTest, AnAlarmComesOverAnOpenDialogWhichIsActiveAgainAfterIt) {
    ScheduledRun run;
    run.SetTask(1, 3, "8:0:10");
    // The menu's "关于", two up from its first entry.
    const Events events = run.Run(
        "wait 3s\nkey softright\nwait 500ms\nkey up\nkey up\nwait 200ms\nkey action\n"
        "wait 10s\nkey softleft\nwait 2s\n");
    const std::string about = "关于 鸣钟精灵 ";
    EXPECT_EQ(WindowTimes(events, "show", about), std::vector<std::string>{"08:00:04.000"});
    EXPECT_EQ(WindowTimes(events, "show", kAlarmTitle), std::vector<std::string>{"08:00:10.000"});
    EXPECT_EQ(WindowTimes(events, "activate", about),
              (std::vector<std::string>{"08:00:04.000", "08:00:14.100"}));
    EXPECT_TRUE(WindowTimes(events, "destroy", about).empty());
}

// ---------------------------------------------------------------------------------------
// Timed actions and their countdown

std::vector<std::string> PowerEvents(const Events& events) {
    std::vector<std::string> power;
    for (const auto& e : Only(events, "power"))
        power.push_back(TimeOf(e) + " " + e["action"].get<std::string>());
    return power;
}

TEST(CountdownRunTest, ARestartCountsDownTenSecondsThenRebootsThePhone) {
    ScheduledRun run;
    run.SetTask(1, 4, "8:0:5");
    const auto dump = run.device() / "count.json";
    const Events events = run.Run("wait 7s\nwindows " + dump.string() + "\nwait 20s\n",
                                  {"--clock", "2007-05-10T08:00:00"}, "Hide");
    EXPECT_EQ(WindowTimes(events, "show", kCountTitle), std::vector<std::string>{"08:00:05.000"});
    EXPECT_EQ(WindowTimes(events, "show", kMainTitle).at(1), "08:00:05.000")
        << "the hidden main window comes up under the countdown";
    const auto shown = nlohmann::json::parse(Read(dump));
    bool caption = false;
    for (const auto& w : shown["windows"]) {
        if (w["title"] != kCountTitle) continue;
        for (const auto& c : w["children"]) caption |= c["id"] == 1030 && c["text"] == "重启";
    }
    EXPECT_TRUE(caption) << "the countdown names the action";
    EXPECT_EQ(PowerEvents(events), std::vector<std::string>{"08:00:15.000 reboot"});
    // The phone boots again after the request.
    std::size_t boots = 0, power = 0;
    for (std::size_t i = 0; i < events.size(); i++) {
        if (events[i]["ev"] == "power") power = i;
        if (events[i]["ev"] == "boot") boots = i;
    }
    EXPECT_GT(boots, power);
}

TEST(CountdownRunTest, AShutdownCountsDownThenTurnsThePhoneOff) {
    ScheduledRun run;
    run.SetTask(3, 5, "8:0:5");
    const Events events = run.Run("wait 20s\n");
    EXPECT_EQ(PowerEvents(events), std::vector<std::string>{"08:00:15.000 poweroff"});
}

TEST(CountdownRunTest, StopExecutingCancelsTheActionAndNothingHappens) {
    ScheduledRun run;
    run.SetTask(1, 4, "8:0:5");
    run.SetTask(2, 2, "8:1:0", "8:2:0");  // a flight window, cancelled at its start
    const Events events = run.Run("wait 8s\nkey softright\nwait 60s\nkey softright\nwait 2m\n");
    EXPECT_EQ(WindowTimes(events, "destroy", kCountTitle),
              (std::vector<std::string>{"08:00:08.000", "08:01:08.100", "08:02:10.000"}));
    EXPECT_TRUE(PowerEvents(events).empty());
    EXPECT_TRUE(Only(events, "radio").empty());
    // The end of the window still asks, and the radio, on already, is left as it is.
}

TEST(CountdownRunTest, AnActionDueWhileACountdownIsUpGoesAheadWithoutItsOwn) {
    ScheduledRun run;
    run.SetTask(1, 6, "7:59:55", "12:0:0");  // profile countdown from 07:59:55
    run.SetTask(2, 4, "8:0:0");              // restart at 08:00:00
    const Events events = run.Run("wait 20s\n", {"--clock", "2007-05-10T07:59:50"});
    EXPECT_EQ(WindowTimes(events, "show", kCountTitle), std::vector<std::string>{"07:59:55.000"});
    EXPECT_EQ(PowerEvents(events), std::vector<std::string>{"08:00:00.000 reboot"});
}

TEST(ScheduleRunTest, TwoRunsOfOneScriptGiveTheSameEventLog) {
    std::string logs[2];
    for (std::string& log : logs) {
        ScheduledRun run;
        // The alarm in the chime's second: the "Close" starts of both sounds run at once.
        run.SetTask(1, 3, "7:0:0");
        run.SetTask(2, 6, "7:0:30", "7:2:0");
        run.SetTask(3, 2, "7:1:0", "7:3:0");
        const Events events = run.Run(
            // The alarm snoozed at 07:00:04, answered when it is back; the profile and
            // flight countdowns run out on their own in between.
            "wait 8s\nkey softright\nwait 500ms\nkey down\nwait 500ms\nkey action\n"
            "wait 302s\nkey softleft\nwait 1m\n",
            {"--clock", "2007-05-10T06:59:55"});
        for (const auto& e : events) log += e.dump() + "\n";
    }
    for (const char* ev : {"\"radio\"", "\"profile\"", "\"鸣钟精灵  \""})
        EXPECT_NE(logs[0].find(ev), std::string::npos) << ev;
    EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
