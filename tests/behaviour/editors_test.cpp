// The two editors driven from outside with keys alone, as a user of the automation drives
// them: what the window dump shows, what the registry holds after OK and after Cancel, and
// what the scheduler and the chimes then do.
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

class EditorsTest : public ::testing::Test {
protected:
    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

    // Runs `script` on the phone (screen WxH) and returns its event log.
    std::vector<nlohmann::json> Run(const std::string& script,
                                    const std::string& screen = "240x320",
                                    const std::string& clock = "2007-05-10T08:00:00") {
        std::ofstream(file("s.txt")) << script;
        const auto r = RunProcess(
            BuiltExecutable("orlivan"),
            {"--device", device().string(), "--headless", "--screen", screen, "--clock", clock,
             "--script", file("s.txt").string(), "--events", file("e.log").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadEvents(file("e.log"));
    }
    std::string Query() {
        const auto r =
            RunProcess(BuiltExecutable("orlivan-reg"),
                       {"--device", device().string(), "query", "HKCU\\SoftWare\\Orlivan"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    // The line of value `name` in a query, "" when absent.
    static std::string Line(const std::string& query, const std::string& name) {
        std::istringstream in(query);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == name) return line;
        }
        return "";
    }
    static nlohmann::json Dialog(const nlohmann::json& dump, const std::string& title) {
        for (const auto& w : dump["windows"])
            if (w["class"] == "Dialog" && w["title"] == title) return w;
        return nullptr;
    }
    static nlohmann::json Child(const nlohmann::json& window, int id) {
        for (const auto& c : window["children"])
            if (c["id"] == id) return c;
        return nullptr;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(file(name));
        return nlohmann::json::parse(in);
    }

    testing_support::TempDir dir_;
};

// The task editor on slot 0 of a new user, on each screen, as the window dump shows it.
TEST_F(EditorsTest, SlotZeroOfANewUserShowsTheChimeOnEveryScreen) {
    for (const std::string screen : {"176x220", "240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        std::filesystem::remove_all(device());
        Run("wait 2s\nkey action\nwait 500ms\nwindows " + file("w.json").string() + "\n", screen);
        const auto editor = Dialog(Dump("w.json"), "功能设置 ");
        ASSERT_FALSE(editor.is_null());
        const auto type = Child(editor, 1052);
        EXPECT_EQ(type["items"][type["selected"].get<std::size_t>()], " 鸣钟精灵");
        EXPECT_EQ(Child(editor, 1014)["value"], "06:00:00");
        EXPECT_EQ(Child(editor, 1015)["value"], "22:00:00");
        EXPECT_EQ(Child(editor, 1004)["checked"], true);
        for (int id = 1058; id <= 1064; ++id) EXPECT_EQ(Child(editor, id)["checked"], true) << id;
        EXPECT_EQ(Child(editor, 1026)["text"], "开始报时");
        EXPECT_EQ(Child(editor, 1025)["text"], "结束报时");
        EXPECT_EQ(Child(editor, 1058)["text"], screen == "320x240" ? "周日" : "日");
    }
}

// Slot 1 becomes an alarm at 07:30 on weekdays with keys alone; OK stores exactly that, the
// list shows it and it rings on Monday at 07:30. Cancel after changes stores nothing.
TEST_F(EditorsTest, KeysMakeSlotOneAWeekdayAlarmThatRings) {
    const std::string edit =
        "wait 2s\n"
        "key down action\n"                            // the editor on slot 1
        "key right right right\n"                      // " 无" to " 个性闹钟"
        "key down 0 7 3 0 0 0\n"                       // the start time
        "key down action\n"                            // Sunday off
        "key down down down down down down action\n";  // Saturday off
    Run(edit + "key softright\nwait 500ms\n");
    const std::string before = Query();
    EXPECT_EQ(Line(before, "1Mode"), "") << "a new user's slot 1 is not stored by Cancel";

    Run(edit + "key softleft\nwait 500ms\nwindows " + file("w.json").string() + "\n");
    const std::string after = Query();
    EXPECT_EQ(Line(after, "1Mode"), "    1Mode    REG_DWORD    0x3");
    EXPECT_EQ(Line(after, "1sTime"), "    1sTime    REG_SZ    2007-5-10 7:30:0");
    EXPECT_EQ(Line(after, "1eTime"), "    1eTime    REG_SZ    2007-5-10 22:0:0");
    EXPECT_EQ(Line(after, "1Week"), "    1Week    REG_DWORD    0x1b206");  // 111110
    EXPECT_EQ(Line(after, "1Half"), "    1Half    REG_DWORD    0x1");
    EXPECT_EQ(Line(after, "0Mode"), "    0Mode    REG_DWORD    0x1");
    EXPECT_EQ(Line(after, "2Mode"), "    2Mode    REG_DWORD    0x0");
    const auto main = Dialog(Dump("w.json"), "鸣钟精灵 ");
    ASSERT_FALSE(main.is_null());
    EXPECT_EQ(Child(main, 1013)["items"][1][1], "个性闹钟 -> 07:30");

    // 2007-05-14 is a Monday.
    const auto events = Run("wait 10s\n", "240x320", "2007-05-14T07:29:55");
    std::string rang;
    for (const auto& e : EventsOf(events, "window")) {
        if (e["action"] == "show" && e["title"] == "鸣钟精灵  " && rang.empty()) rang = e["t"];
    }
    EXPECT_EQ(rang, "2007-05-14T07:30:00.000");
}

// The sound editor on the hourly row: Report.wav and row 11; three quick moves preview the
// last only, a second later; OK stores the choice and the next chime plays it.
TEST_F(EditorsTest, TheHourlyChimePlaysWhatTheSoundEditorStored) {
    const auto events =
        Run("wait 2s\n"
            "key softright down action\n"  // "菜单", "声音": the sound list
            "key 2\n"                      // the hourly row's editor
            "wait 500ms\nwindows " +
            file("w.json").string() +
            "\n"
            "key down right\nwait 200ms\nkey right\nwait 200ms\nkey right\n"
            "wait 1500ms\n"
            "key left left left left left left left left\n"  // back to ReSound\Bell.mp3
            "key softleft\n"
            "time 2007-05-10T08:59:58\nwait 4s\n");
    const auto editor = Dialog(Dump("w.json"), "声音编辑 ");
    ASSERT_FALSE(editor.is_null());
    EXPECT_EQ(Child(editor, 1053)["selected"], 11);
    const auto files = Child(editor, 1054);
    EXPECT_EQ(files["items"][files["selected"].get<std::size_t>()], "ReSound\\Report.wav");

    std::vector<std::string> played;
    std::vector<std::string> at;
    for (const auto& e : EventsOf(events, "audio")) {
        if (e["action"] != "play") continue;
        played.push_back(e["file"]);
        at.push_back(e["t"]);
    }
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], "Windows\\Notify.wav") << "only the third file is previewed";
    EXPECT_EQ(played.back(), "\\Program Files\\鸣钟精灵\\ReSound\\Bell.mp3");
    EXPECT_EQ(at.back().substr(0, 19), "2007-05-10T09:00:00");
    const std::string stored = Query();
    EXPECT_EQ(Line(stored, "AudioReport"), "    AudioReport    REG_SZ    ReSound\\Bell.mp3");
    EXPECT_EQ(Line(stored, "VolumeReport"), "    VolumeReport    REG_DWORD    0xb");
}

}  // namespace
