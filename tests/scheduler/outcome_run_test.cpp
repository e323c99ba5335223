// What a scheduled run did, summed up by kind, for the device actions and for task tables
// and phones the program must take without a crash or a hang: each case sets the phone up,
// runs a script in virtual time and compares everything the scheduler started.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scheduler/scheduled_run.h"

namespace {

using scheduler_testing::Events;
using scheduler_testing::Only;
using scheduler_testing::ScheduledRun;
using scheduler_testing::TimeOf;

using Lines = std::vector<std::string>;

// Everything the scheduler starts, as "HH:MM:SS.mmm what" lines per kind.
struct Outcome {
    Lines countdowns = {};  // the countdown shown
    Lines alarms = {};      // the alarm shown
    Lines chimes = {};      // a chime's first file played
    Lines radio = {};       // equipment states set, registrations asked, Bluetooth modes set
    Lines profiles = {};    // profiles applied
    Lines power = {};       // restart and power-off requests
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    auto put = [&](const char* name, const Lines& lines) {
        *os << "\n  " << name << ":";
        for (const auto& l : lines) *os << " [" << l << "]";
    };
    put("countdowns", o.countdowns);
    put("alarms", o.alarms);
    put("chimes", o.chimes);
    put("radio", o.radio);
    put("profiles", o.profiles);
    put("power", o.power);
}

Outcome OutcomeOf(const Events& events) {
    Outcome o;
    for (const auto& e : events) {
        const std::string t = TimeOf(e);
        const std::string ev = e["ev"];
        if (ev == "window" && e["action"] == "show") {
            if (e["title"] == "倒计时 ") o.countdowns.push_back(t);
            if (e["title"] == "鸣钟精灵  ") o.alarms.push_back(t);
        } else if (ev == "audio" && e["action"] == "play") {
            const std::string file = e["file"];
            if (file.ends_with("ReSound\\Report.wav")) o.chimes.push_back(t + " hour");
            if (file.ends_with("ReSound\\Remind.wav") && e["player"] == 1)
                o.chimes.push_back(t + " half");
        } else if (ev == "radio") {
            o.radio.push_back(t + " state " + e["state"].dump());
        } else if (ev == "register") {
            o.radio.push_back(t + " register " + e["mode"].dump());
        } else if (ev == "bluetooth") {
            o.radio.push_back(t + " bluetooth " + e["mode"].dump());
        } else if (ev == "profile") {
            o.profiles.push_back(t + " " + e["order"].dump());
        } else if (ev == "power") {
            o.power.push_back(t + " " + e["action"].get<std::string>());
        }
    }
    return o;
}

struct RunCase {
    const char* name;
    std::function<void(ScheduledRun&)> setUp;
    std::string clock;  // the phone's time at power-on
    std::string script;
    Outcome want;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class OutcomeRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(OutcomeRunTest, TheSchedulerStartsExactlyThis) {
    const RunCase& c = GetParam();
    ScheduledRun run;
    run.SetDword("0Mode", 0);  // no chimes unless the case asks for them
    c.setUp(run);
    const Events events = run.Run(c.script, {"--clock", c.clock});
    EXPECT_EQ(OutcomeOf(events), c.want);
}

std::string Name(const testing::TestParamInfo<RunCase>& p) { return p.param.name; }

// The countdown runs ten seconds, so an action confirmed by it happens ten seconds after
// its task's second; a worker's effect follows at once (the applet's key 50 ms later).
INSTANTIATE_TEST_SUITE_P(
    DeviceActions, OutcomeRunTest,
    testing::Values(RunCase{"FlightWindowKeepsDiscoverableBluetooth",
                            [](ScheduledRun& r) {
                                r.SetModel(
                                    "[bluetooth]\nmode = 2\nradio_switch_turns_off = true\n");
                                r.SetTask(1, 2, "8:0:5", "8:1:0");
                            },
                            "2007-05-10T08:00:00",
                            "wait 90s\n",
                            {.countdowns = {"08:00:05.000", "08:01:00.000"},
                             .radio = {"08:00:15.000 state 1", "08:00:15.000 bluetooth 0",
                                       "08:00:15.000 bluetooth 2", "08:01:10.000 state 5",
                                       "08:01:10.000 register 1"}}},
                    // Monday to Friday, 23:00-07:00: off on Friday night and on again on
                    // Saturday morning, whose own flag is off: the end of a window that
                    // crosses midnight belongs to the day it started.
                    RunCase{"FlightWindowEndsOnTheMorningAfterTheDayItStarted",
                            [](ScheduledRun& r) { r.SetTask(1, 2, "23:0:0", "7:0:0", 111110); },
                            "2007-05-11T22:59:50",
                            "wait 490m\n",
                            {.countdowns = {"23:00:00.000", "07:00:00.000"},
                             .radio = {"23:00:10.000 state 1", "07:00:10.000 state 5",
                                       "07:00:10.000 register 1"}}},
                    // The same window on Sunday night: Sunday is off, so neither its start
                    // nor its end on Monday morning switches anything.
                    RunCase{"FlightWindowOfADayThatIsOffEndsOnNoMorning",
                            [](ScheduledRun& r) { r.SetTask(1, 2, "23:0:0", "7:0:0", 111110); },
                            "2007-05-13T22:59:50",
                            "wait 490m\n",
                            {}},
                    // A profile window across midnight from Friday: its end profile on
                    // Saturday morning.
                    RunCase{"ProfileWindowAcrossMidnightEndsOnTheNextMorning",
                            [](ScheduledRun& r) {
                                r.SetTask(1, 6, "23:0:0", "7:0:0", 111110);
                                r.SetDword("1Profiles", 21);
                            },
                            "2007-05-11T22:59:50",
                            "wait 490m\n",
                            {.countdowns = {"23:00:00.000", "07:00:00.000"},
                             .profiles = {"23:00:10.050 2", "07:00:10.000 1"}}},
                    RunCase{"ProfileAtStartAndEnd",
                            [](ScheduledRun& r) {
                                r.SetTask(1, 6, "8:0:5", "8:1:0");
                                r.SetDword("1Profiles", 42);
                            },
                            "2007-05-10T08:00:00",
                            "wait 90s\n",
                            {.countdowns = {"08:00:05.000", "08:01:00.000"},
                             // The applet, open since the start, is found at once the second time.
                             .profiles = {"08:00:15.050 4", "08:01:10.000 2"}}}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    BadInput, OutcomeRunTest,
    testing::Values(
        RunCase{"ModesAboveSixDoNothing",
                [](ScheduledRun& r) {
                    r.SetTask(1, 7, "8:0:5", "8:0:10");
                    r.SetTask(2, 99, "8:0:5", "8:0:10");
                    r.SetTask(3, 4294967295, "8:0:5", "8:0:10");
                },
                "2007-05-10T08:00:00",
                "wait 30s\n",
                {}},
        // "25:0:0" loads as 90000, a second no day has: the alarm never rings, and a
        // chime window starting there crosses midnight up to its end at 09:00.
        RunCase{"TimesOf90000Seconds",
                [](ScheduledRun& r) {
                    r.SetTask(0, 1, "25:0:0", "9:0:0");
                    r.SetTask(1, 3, "25:0:0");
                },
                "2007-05-10T08:59:50",
                "wait 62m\n",
                {.chimes = {"09:00:00.000 hour"}}},
        // Any digit but 0 counts as on; Thursday's 0 keeps slot 2 quiet.
        RunCase{"WeekdayDigitsAboveOne",
                [](ScheduledRun& r) {
                    r.SetTask(1, 3, "8:0:5", "22:0:0", 2222222);
                    r.SetTask(2, 3, "8:0:20", "22:0:0", 9999099);
                },
                "2007-05-10T08:00:00",
                "wait 10s\nkey softleft\nwait 30s\n",
                {.alarms = {"08:00:05.000"}}},
        // Profile 9 at the start and 7 at the end: asked for, the applet comes up, and
        // no key is pressed in it.
        RunCase{"ProfileNumbersAboveFive",
                [](ScheduledRun& r) {
                    r.SetTask(1, 6, "8:0:5", "8:1:0");
                    r.SetDword("1Profiles", 97);
                },
                "2007-05-10T08:00:00",
                "wait 90s\n",
                {.countdowns = {"08:00:05.000", "08:01:00.000"}}},
        RunCase{"FlightStartEqualToEndOnlyTurnsOff",
                [](ScheduledRun& r) { r.SetTask(1, 2, "8:0:5", "8:0:5"); },
                "2007-05-10T08:00:00",
                "wait 30s\n",
                {.countdowns = {"08:00:05.000"}, .radio = {"08:00:15.000 state 1"}}},
        // No start profile: the second falls through to the end's.
        RunCase{"ProfileStartEqualToEndWithoutAStartProfile",
                [](ScheduledRun& r) {
                    r.SetTask(1, 6, "8:0:5", "8:0:5");
                    r.SetDword("1Profiles", 2);
                },
                "2007-05-10T08:00:00",
                "wait 30s\n",
                {.countdowns = {"08:00:05.000"}, .profiles = {"08:00:15.050 2"}}},
        // A chime, an alarm and a restart in one second, in slot order: the chime plays,
        // the alarm waits for its "完成", and then the restart counts down.
        RunCase{"SeveralTasksInOneSecond",
                [](ScheduledRun& r) {
                    r.SetTask(0, 1, "6:0:0", "22:0:0");
                    r.SetTask(1, 3, "9:0:0");
                    r.SetTask(2, 4, "9:0:0");
                },
                "2007-05-10T08:59:55",
                "wait 10s\nkey softleft\nwait 20s\n",
                {.countdowns = {"09:00:05.000"},
                 .alarms = {"09:00:00.000"},
                 .chimes = {"09:00:00.000 hour"},
                 .power = {"09:00:15.000 reboot"}}},
        // The hourly chime's prelude "振动" holds the dialog thread for two seconds: the
        // alarm of the second in between rings when the thread is free, not never.
        RunCase{"ABlockingVibrationLosesNoTask",
                [](ScheduledRun& r) {
                    r.SetTask(0, 1, "6:0:0", "22:0:0");
                    r.SetString("AudioReport", "振动");
                    r.SetTask(1, 3, "14:0:1");
                },
                "2007-05-10T13:59:55",
                "wait 10s\nkey softleft\nwait 2s\n",
                {.alarms = {"14:00:02.000"}, .chimes = {}}},
        // The clock set forwards over the alarm's second skips it; set back before it, the
        // alarm rings when the second comes, and again when the clock is set back again.
        RunCase{"ClockSetAcrossTheTasksSecond",
                [](ScheduledRun& r) { r.SetTask(1, 3, "8:0:30"); },
                "2007-05-10T08:00:00",
                "wait 10s\ntime 2007-05-10T08:00:40\nwait 5s\ntime 2007-05-10T08:00:25\n"
                "wait 10s\nkey softleft\ntime 2007-05-10T08:00:28\nwait 5s\nkey softleft\n"
                "wait 2s\n",
                {.alarms = {"08:00:30.000", "08:00:30.900"}}},
        // The restart's second is read again, inside its own countdown, after the clock
        // was set back into it: it is not evaluated twice, and the countdown runs out.
        RunCase{"AClockSetBackIntoTheSecondJustEvaluated",
                [](ScheduledRun& r) { r.SetTask(1, 4, "8:0:5"); },
                "2007-05-10T08:00:00",
                "wait 5500ms\ntime 2007-05-10T08:00:05\nwait 20s\n",
                {.countdowns = {"08:00:05.000"}, .power = {"08:00:14.500 reboot"}}},
        RunCase{"APhoneWithoutLineDevices",
                [](ScheduledRun& r) {
                    r.SetModel("line = []\n");
                    r.SetTask(1, 2, "8:0:5", "8:1:0");
                },
                "2007-05-10T08:00:00",
                "wait 90s\n",
                {.countdowns = {"08:00:05.000", "08:01:00.000"}}},
        RunCase{"APhoneWithoutTheProfileApplet",
                [](ScheduledRun& r) {
                    r.RemovePhoneFile("Windows/Profiles.exe");
                    r.SetTask(1, 6, "8:0:5", "8:1:0");
                },
                "2007-05-10T08:00:00",
                "wait 90s\n",
                {.countdowns = {"08:00:05.000", "08:01:00.000"}}}),
    Name);

}  // namespace
