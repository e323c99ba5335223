// The event log told in the user's words, as the agenda and the history tell it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/event_story.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds an event in the shape of a log line: time and kind first, then the fields in their given
// order, since ordered_json keeps it. The day is fixed, so tests pass only HH:MM:SS. A field named
// t or ev would replace the one already there.
Json Line(const std::string& t, const std::string& ev, Json fields = Json::object()) {
    Json line = {{"t", "2027-01-04T" + t + ".000"}, {"ev", ev}};
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    return line;
}
// The class is the same for every window, so the story can tell an alarm from a countdown only by
// title, handle and order.
Json Window(const std::string& t, const std::string& action, long long hwnd,
            const std::string& title) {
    return Line(t, "window",
                {{"action", action}, {"hwnd", hwnd}, {"class", "Dialog"}, {"title", title}});
}
Json Audio(const std::string& t, const std::string& action, int player, const std::string& file) {
    return Line(t, "audio", {{"action", action}, {"player", player}, {"file", file}});
}
// In these tests the files under kSound are told by the words they speak, while a chime made only
// of a file under kReSound is told by its file name.
const std::string kSound = "\\Program Files\\鸣钟精灵\\Sound\\";
const std::string kReSound = "\\Program Files\\鸣钟精灵\\ReSound\\";

// Shortens each happening to one comparable string: from "2027-01-04T06:00:00.000", substr(11, 8)
// takes "06:00:00". firstBoot is handed on to TellEvents and decides whether the opening boot is
// told.
std::vector<std::string> Told(const std::vector<Json>& lines, bool firstBoot = false) {
    std::vector<std::string> told;
    for (const auto& h : platform::TellEvents(lines, firstBoot))
        told.push_back(h.t.substr(11, 8) + " " + h.text);
    return told;
}

// Each file starts in the second the one before it ended, on the same player, so the five make one
// chime told at its first play. Orlivan, 20, 3 and Order give the words for 23 o'clock. The play
// at 06:30 follows nothing and stands alone.
TEST(EventStoryTest, AChimeIsTheSeriesItsPlayerPlaysWithTheWordsItSpeaks) {
    const std::vector<Json> lines = {
        Line("05:59:00", "boot"),
        Audio("06:00:00", "play", 1, kReSound + "Report.wav"),
        Audio("06:00:02", "end", 1, kReSound + "Report.wav"),
        Audio("06:00:02", "play", 1, kSound + "Orlivan.wav"),
        Audio("06:00:03", "end", 1, kSound + "Orlivan.wav"),
        Audio("06:00:03", "play", 1, kSound + "20.wav"),
        Audio("06:00:05", "end", 1, kSound + "20.wav"),
        Audio("06:00:05", "play", 1, kSound + "3.wav"),
        Audio("06:00:06", "end", 1, kSound + "3.wav"),
        Audio("06:00:06", "play", 1, kSound + "Order.wav"),
        Audio("06:00:07", "end", 1, kSound + "Order.wav"),
        // Later, on its own: another chime.
        Audio("06:30:00", "play", 1, kReSound + "Remind.wav"),
    };
    EXPECT_EQ(Told(lines), (std::vector<std::string>{"06:00:00 chime \"现在时间二十三点\"",
                                                     "06:30:00 half-hour chime (Remind.wav)"}));
    EXPECT_EQ(Told(lines, true).front(), "05:59:00 the phone starts");
}

// Sounds come on either side of the window's show line. The alarm plays between create and show,
// when its title is still empty, so its sound can be placed only once the title is known; the
// countdown plays after show. Player 1 starts in the same second but before the countdown is
// created, so it stays a chime.
TEST(EventStoryTest, TheSoundsOfAlarmsAndCountdownsAreNoChimesAndCountdownsSayWhatTheyDid) {
    const std::vector<Json> lines = {
        Line("06:59:00", "boot"),
        // The alarm opens its player while it is made.
        Window("07:00:00", "create", 10, ""),
        Audio("07:00:00", "play", 2, kReSound + "Alarm.wav"),
        Window("07:00:00", "show", 10, "鸣钟精灵  "),
        Window("07:00:01", "destroy", 10, "鸣钟精灵  "),
        // The countdown once it is up; the main window's chime before it in the same second.
        Audio("18:00:00", "play", 1, kReSound + "Report.wav"),
        Window("18:00:00", "create", 11, ""),
        Window("18:00:00", "show", 11, "倒计时 "),
        Audio("18:00:00", "play", 3, kReSound + "Remind.wav"),
        Window("18:00:10", "destroy", 11, "倒计时 "),
        Line("18:00:10", "radio", {{"state", 1}}),
        Window("20:00:00", "create", 12, ""),
        Window("20:00:00", "show", 12, "倒计时 "),
        Window("20:00:10", "destroy", 12, "倒计时 "),
        Line("20:00:10", "power", {{"action", "reboot"}}),
        Line("20:00:10", "boot"),
    };
    // What a countdown did is read from the event in the second its window closes: radio state 1
    // at 18:00:10, reboot at 20:00:10. That event is also told on its own line.
    EXPECT_EQ(Told(lines),
              (std::vector<std::string>{
                  "07:00:00 alarm (listed at its first ring, without snoozes)",
                  "18:00:00 chime (Report.wav)",
                  "18:00:00 countdown of ten seconds, then flight mode on (the radio off)",
                  "18:00:10 flight mode on (the radio off)",
                  "20:00:00 countdown of ten seconds, then restart",
                  "20:00:10 restart",
                  "20:00:10 the phone starts again, without the program (its Startup folder does "
                  "not start it): nothing more happens",
              }));
}

// ReadToldEventLines may leave out lines for speed only if the story stays the same, so both
// readers get the same text and their stories are compared.
TEST(EventStoryTest, ReadingOnlyTheToldLinesTellsTheSameStory) {
    const std::vector<Json> lines = {
        Line("05:59:00", "boot"),
        Line("05:59:30", "tray", {{"action", "modify"}, {"id", 1}}),
        Audio("06:00:00", "play", 1, kSound + "Orlivan.wav"),
        Line("06:00:00", "volume", {{"value", 1}}),
        Line("06:00:00", "process", {{"action", "start"}, {"args", "Close"}}),
        Audio("06:00:01", "end", 1, kSound + "Orlivan.wav"),
        Line("06:30:00", "radio", {{"state", 1}}),
        Line("07:00:00", "profile", {{"order", 2}, {"name", "会议"}}),
        Line("08:00:00", "power", {{"action", "reboot"}}),
        Line("08:00:01", "boot"),
        Line("09:00:00", "off"),
    };
    std::string text;
    for (const auto& line : lines) text += line.dump() + "\n";
    // A line of another shape is still read as a whole.
    text += R"({"ev":"radio","t":"2027-01-04T10:00:00.000","state":5})"
            "\n";
    // Text that is no JSON is skipped by both readers and adds nothing to the counts below.
    text += "not json\n";
    std::istringstream all(text), told(text);
    const auto every = platform::ReadEventLines(all);
    const auto some = platform::ReadToldEventLines(told);
    // Eleven lines and the handwritten one make 12; without tray, volume and process, 9 are left.
    EXPECT_EQ(every.size(), lines.size() + 1);
    EXPECT_EQ(some.size(), every.size() - 3);
    for (const auto& line : some) {
        EXPECT_NE(line["ev"], "tray");
        EXPECT_NE(line["ev"], "volume");
        EXPECT_NE(line["ev"], "process");
    }
    EXPECT_EQ(Told(some), Told(every));
    // Two empty stories would be equal as well, so the comparison needs this check to mean
    // anything.
    EXPECT_FALSE(Told(some).empty());
}

}  // namespace
