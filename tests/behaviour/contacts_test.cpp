// The home screen's "联系人" seen from outside: the contacts list it opens on each screen,
// closed again with "返回" or Back, and opened once however often it is asked for.
#include <gtest/gtest.h>

#include <fstream>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// The program's main window hidden ("隐藏"): the home screen is in front.
constexpr const char* kToHome = "wait 3s\nkey softleft\nwait 500ms\n";

class ContactsTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    // A scripted run; "DUMPn" in the script stands for the file of window dump n.
    std::vector<nlohmann::json> Run(std::string script, const std::string& screen = "240x320") {
        for (char n = '1'; n <= '3'; ++n) {
            const std::string word = std::string("DUMP") + n;
            for (std::size_t at; (at = script.find(word)) != std::string::npos;)
                script.replace(at, word.size(), Dump(n).string());
        }
        std::ofstream(file("s.txt"), std::ios::binary) << script;
        const auto r =
            RunProcess(BuiltExecutable("orlivan"),
                       {"--device", file("device").string(), "--headless", "--screen", screen,
                        "--script", file("s.txt").string(), "--events", file("e.log").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadEvents(file("e.log"));
    }
    std::filesystem::path Dump(char n) const { return file(std::string("w") + n + ".json"); }
    nlohmann::json ReadDump(char n) const {
        std::ifstream in(Dump(n));
        return nlohmann::json::parse(in);
    }
    // The top-level windows of a dump with this class, and the bars of the one given.
    static std::vector<nlohmann::json> OfClass(const nlohmann::json& dump, const char* cls) {
        std::vector<nlohmann::json> found;
        for (const auto& w : dump["windows"])
            if (w["class"] == cls) found.push_back(w);
        return found;
    }
    // The foreground window's class.
    static std::string Front(const nlohmann::json& dump) {
        for (const auto& w : dump["windows"])
            if (w["hwnd"] == dump["foreground"]) return w["class"];
        return "";
    }
    // What happened to the contacts list, in order: "create", "show", "activate", ...
    static std::vector<std::string> ContactsEvents(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> seen;
        for (const auto& e : EventsOf(events, "window"))
            if (e["class"] == "ContactsList") seen.push_back(e["action"]);
        return seen;
    }

    testing_support::TempDir dir_;
};

TEST_F(ContactsTest, TheRightSoftKeyOpensAnEmptyListOnEachScreenAndBackClosesIt) {
    struct Case {
        const char* screen;
        std::vector<int> rect;  // the area between the bars
    };
    const Case cases[] = {
        {"240x320", {0, 26, 240, 266}},
        {"320x240", {0, 26, 320, 186}},
        {"176x220", {0, 20, 176, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto events = Run(std::string(kToHome) +
                                    "key softright\nwait 500ms\nwindows DUMP1\n"
                                    "key back\nwait 500ms\nwindows DUMP2\n",
                                c.screen);
        const nlohmann::json open = ReadDump('1');
        const auto lists = OfClass(open, "ContactsList");
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]["title"], "联系人");
        EXPECT_EQ(lists[0]["visible"], true);
        EXPECT_EQ(lists[0]["rect"], nlohmann::json(c.rect));
        EXPECT_EQ(Front(open), "ContactsList");
        // Its bar: nothing on the left, "返回" on the right.
        bool barSeen = false;
        for (const auto& bar : OfClass(open, "menu_worker")) {
            if (bar["keys"][1]["text"] != "返回") continue;
            barSeen = true;
            EXPECT_EQ(bar["visible"], true);
            EXPECT_EQ(bar["keys"][0], (nlohmann::json{{"text", ""}, {"enabled", false}}));
        }
        EXPECT_TRUE(barSeen);

        const nlohmann::json closed = ReadDump('2');
        EXPECT_TRUE(OfClass(closed, "ContactsList").empty());
        EXPECT_EQ(Front(closed), "DesktopExplorerWindow");
        EXPECT_EQ(ContactsEvents(events),
                  (std::vector<std::string>{"create", "show", "activate", "hide", "destroy"}));
    }
}

TEST_F(ContactsTest, ReturnClosesItAndAskingAgainBringsTheOpenListForward) {
    // "返回"; then opened again, left behind the home screen with Home, and asked for once
    // more: the same list comes forward.
    const auto events = Run(std::string(kToHome) +
                            "key softright\nwait 500ms\nkey softright\nwait 500ms\n"
                            "windows DUMP1\nkey softright\nwait 500ms\nkey home\nwait 500ms\n"
                            "windows DUMP2\nkey softright\nwait 500ms\nwindows DUMP3\n");
    const nlohmann::json afterReturn = ReadDump('1');
    EXPECT_TRUE(OfClass(afterReturn, "ContactsList").empty());
    EXPECT_EQ(Front(afterReturn), "DesktopExplorerWindow");

    const nlohmann::json behindHome = ReadDump('2');
    EXPECT_EQ(OfClass(behindHome, "ContactsList").size(), 1u);
    EXPECT_EQ(Front(behindHome), "DesktopExplorerWindow");

    const nlohmann::json again = ReadDump('3');
    EXPECT_EQ(OfClass(again, "ContactsList").size(), 1u);
    EXPECT_EQ(Front(again), "ContactsList");
    std::size_t created = 0;
    for (const std::string& action : ContactsEvents(events)) created += action == "create";
    EXPECT_EQ(created, 2u) << "once before 返回, once after";
}

}  // namespace
