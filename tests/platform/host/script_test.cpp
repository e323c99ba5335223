/*
 * Checks the parser that turns a script's text into a list of commands, or into one error and no
 * commands at all. Parse hands it a string under the name s.txt, which then opens each error
 * message along with the line number. Key names are checked through ParseKeyName, and the usage
 * text is held against the list of names, so the two cannot drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/script.h"

namespace {

using platform::ParseScript;
using Kind = platform::ScriptCommand::Kind;

platform::ScriptParse Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseScript(in, "s.txt");
}

TEST(ScriptTest, ReadsEveryCommand) {
    const auto r = Parse(
        "# a day\n"
        "\n"
        "wait 750ms\nwait 10s\nwait 5m\nwait 2h\nwait 3   # plain seconds\n"
        "key softleft 5 down 112\nkeydown action\nkeyup 13\n"
        "time 2007-05-10T13:59:59\n"
        "screenshot out dir/main.png\nwindows w.json\n"
        "run Hide\nrun\nquit\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 14u);
    // In milliseconds: 5m is 5 * 60 * 1000 = 300,000, and the bare 3 counts as seconds, with the
    // comment after it ignored.
    const unsigned long long waits[] = {750, 10'000, 300'000, 7'200'000, 3000};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.commands[i].kind, Kind::Wait);
        EXPECT_EQ(r.commands[i].milliseconds, waits[i]);
    }
    // A single digit is the keypad key, so 5 becomes the character code '5', while the longer
    // number 112 is taken as the code itself.
    EXPECT_EQ(r.commands[5].keys, (std::vector<unsigned>{112, '5', 40, 112}));
    EXPECT_EQ(r.commands[6].kind, Kind::KeyDown);
    EXPECT_EQ(r.commands[7].keys, (std::vector<unsigned>{13}));
    EXPECT_EQ(r.commands[8].time.ToString(), "2007-05-10T13:59:59.000");
    // The file name is the rest of the line, so its space is kept.
    EXPECT_EQ(r.commands[9].text, "out dir/main.png");
    EXPECT_EQ(r.commands[11].text, "Hide");
    // run may stand without arguments and then has an empty text; screenshot, by contrast, needs
    // its file.
    EXPECT_EQ(r.commands[12].text, "");
    EXPECT_EQ(r.commands[13].kind, Kind::Quit);
    EXPECT_EQ(r.commands[13].line, 16);
}

// The names and numbers scripts have always used for the keypad.
TEST(ScriptTest, KeysByNameAreTheKeypadsCodes) {
    const std::pair<const char*, unsigned> cases[] = {
        {"softleft", 112}, {"softright", 113}, {"talk", 114},   {"end", 115},  {"home", 91},
        {"back", 27},      {"action", 13},     {"up", 38},      {"down", 40},  {"left", 37},
        {"right", 39},     {"0", 48},          {"9", 57},       {"star", 119}, {"hash", 120},
        {"volup", 117},    {"voldown", 118},   {"record", 121}, {"jog", 131},  {"131", 131},
    };
    for (const auto& [name, vk] : cases) EXPECT_EQ(platform::ParseKeyName(name), vk) << name;
}

TEST(ScriptTest, TheUsageNamesEveryKeyOfTheTable) {
    const std::string usage = platform::ScriptUsage();
    const std::vector<std::string> names = platform::ScriptKeyNames();
    // Digits and plain codes are accepted as keys too but are not among these names.
    EXPECT_EQ(names.size(), 17u);
    for (const std::string& name : names) {
        EXPECT_TRUE(platform::ParseKeyName(name)) << name;
        // The space in front keeps a short name from being found inside a longer one, such as "up"
        // in "volup".
        EXPECT_NE(usage.find(" " + name), std::string::npos) << name;
    }
}

TEST(ScriptTest, ABadLineIsNamedAndNothingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1s\nfly away\n", "s.txt:2: unknown command \"fly\""},
        {"key softmiddle\n", "s.txt:1: unknown key \"softmiddle\""},
        {"key 300\n", "s.txt:1: unknown key \"300\""},
        {"key\n", "s.txt:1: key takes one or more keys"},
        {"keydown up down\n", "s.txt:1: keydown takes one key"},
        {"wait 5x\n", "s.txt:1: bad duration \"5x\""},
        {"wait -5s\n", "s.txt:1: bad duration \"-5s\""},
        {"wait 99999999999999999999h\n", "s.txt:1: bad duration \"99999999999999999999h\""},
        {"time 2007-05-10 14:00:00\n", "s.txt:1: time takes YYYY-MM-DDTHH:MM:SS"},
        {"time 2007-05-10T25:00:00\n", "s.txt:1: bad time \"2007-05-10T25:00:00\""},
        {"screenshot\n", "s.txt:1: screenshot needs a file"},
    };
    for (const auto& [text, error] : cases) {
        const auto r = Parse(text);
        EXPECT_EQ(r.error, error) << text;
        EXPECT_TRUE(r.commands.empty());
    }
}

// What editors save: a UTF-8 script may start with a byte-order mark; UTF-16 or a binary
// file is said to be no UTF-8 text, never echoed.
TEST(ScriptTest, TheEncodingIsCheckedAndLimitsAreStated) {
    const auto marked = Parse("\xEF\xBB\xBFwait 1s\nquit\n");
    EXPECT_EQ(marked.error, "");
    ASSERT_EQ(marked.commands.size(), 2u);
    EXPECT_EQ(marked.commands[0].milliseconds, 1000u);

    const std::pair<std::string, const char*> cases[] = {
        {std::string("\xFF\xFEw\0a\0i\0t\0 \0001\0\n\0", 16),
         "s.txt:1: the script is not UTF-8 text"},
        {std::string("wait 1s\n\x7F"
                     "ELF\x02\x01\0\0",
                     16),
         "s.txt:2: the script is not UTF-8 text"},
        {"key up # caf\xE9\n", "s.txt:1: the script is not UTF-8 text"},
        {"wait 100000h\n", "s.txt:1: duration \"100000h\" is longer than ten years (87600h)"},
        {"wait 315360001s\n", "s.txt:1: duration \"315360001s\" is longer than ten years (87600h)"},
    };
    for (const auto& [text, error] : cases) {
        const auto r = Parse(text);
        EXPECT_EQ(r.error, error);
        EXPECT_TRUE(r.commands.empty());
    }
    // Ten years of 365 days are 87,600 hours or 315,360,000 seconds. The limit itself is allowed;
    // the case above is one second past it.
    EXPECT_EQ(Parse("wait 87600h\n").error, "");
}

}  // namespace
