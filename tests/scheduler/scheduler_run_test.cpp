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

}  // namespace
