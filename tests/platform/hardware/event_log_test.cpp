// The event log's lines: the text written straight from the fields must be the library's
// dump of the whole line, byte for byte, whatever the fields hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/hardware/event_log.h"
#include "platform/hardware/json_text.h"
#include "platform/kernel/clock.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Written(const Json& value) {
    std::string out = "x";  // appends, keeping what was there
    platform::AppendJsonText(out, value);
    return out.substr(1);
}

// Strings that need escaping, non-ASCII text and broken UTF-8 of every kind.
std::vector<std::string> AwkwardStrings() {
    std::vector<std::string> all = {
        "",
        "plain",
        "quote \" and backslash \\ and slash /",
        "\b\f\n\r\t and \x01\x1f\x7f",
        std::string("nul \0 inside", 12),
        "鸣钟精灵  ",
        "emoji \xF0\x9F\x94\x94 and U+10FFFF \xF4\x8F\xBF\xBF",
        "lone continuation \x80 here",
        "cut short \xE4\xB8",
        "overlong \xC0\xAF and \xE0\x80\xAF",
        "surrogate \xED\xA0\x80",
        "past U+10FFFF \xF4\x90\x80\x80",
        "\xFF\xFE bytes never in UTF-8",
        "\xE9\x92\x9F\xE5",  // a whole character, then a lead byte at the very end
    };
    for (int c = 0; c < 0x20; ++c) all.push_back(std::string(1, static_cast<char>(c)) + "a");
    return all;
}

TEST(JsonTextTest, ValuesAreWrittenAsTheLibraryDumpsThem) {
    std::vector<Json> values = {
        nullptr,
        true,
        false,
        0,
        -1,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        0.1,
        -0.0,
        1e300,
        Json::object(),
        Json::array(),
        Json::array({1, "two", nullptr, Json::array(), Json::object({{"k", false}})}),
        Json::object({{"action", "modify"}, {"id", 2u}, {"rows", {"#..#", ".##."}}}),
        Json::object({{"nested", {{"deeper", {{"deepest", -7}}}}}, {"after", 1.5}}),
    };
    for (const std::string& s : AwkwardStrings()) {
        values.push_back(s);
        values.push_back(Json::object({{s, s}}));  // keys are escaped alike
    }
    for (const Json& value : values) EXPECT_EQ(Written(value), Dumped(value)) << Dumped(value);
}

TEST(JsonTextTest, EveryShortByteSequenceIsWrittenAsTheLibraryDumpsIt) {
    // Every lead byte with second bytes on each side of every range boundary, and third and
    // fourth bytes inside and outside the continuation range, each also cut short.
    const unsigned char seconds[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90,
                                     0x9F, 0xA0, 0xBF, 0xC0, 0xF5, 0xFF};
    const unsigned char laters[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0};
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned char second : seconds) {
            for (unsigned char third : laters) {
                for (unsigned char fourth : laters) {
                    const std::string bytes = {static_cast<char>(lead), static_cast<char>(second),
                                               static_cast<char>(third), static_cast<char>(fourth)};
                    for (std::size_t length = 1; length <= 4; ++length) {
                        const std::string s = "a" + bytes.substr(0, length) + "z";
                        ASSERT_EQ(Written(s), Dumped(s)) << std::hex << lead << " " << +second
                                                         << " " << +third << " " << +fourth;
                    }
                }
            }
        }
    }
}

class EventLogTest : public testing_support::VirtualClockTest {
protected:
    void TearDown() override {
        platform::EventLog::Instance().Close();
        VirtualClockTest::TearDown();
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    testing_support::TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "events.jsonl";
};

TEST_F(EventLogTest, EachLineIsTheDumpOfTimeKindAndFields) {
    ASSERT_TRUE(platform::EventLog::Instance().Open(file_.string()));
    struct Seen {
        std::string text, ev;
        Json fields;
    };
    std::vector<Seen> seen;
    const int id = platform::EventLog::Instance().Listen(
        [&](const std::string& text, std::string_view ev, const Json& fields) {
            seen.push_back({text, std::string(ev), fields});
        });
    const std::string t = platform::Clock::Instance().LocalNow().ToString();
    struct Case {
        std::string ev;
        Json fields;
        Json line;  // as the file must show it
    };
    std::vector<Case> cases = {
        {"boot", Json::object(), {{"t", t}, {"ev", "boot"}}},
        {"tray",
         {{"action", "modify"}, {"id", 1}, {"rows", {"..##", "#..#"}}},
         {{"t", t}, {"ev", "tray"}, {"action", "modify"}, {"id", 1}, {"rows", {"..##", "#..#"}}}},
        {"window",
         {{"title", "鸣钟精灵  "}, {"text", "a\tb\"c\x80"}},
         {{"t", t}, {"ev", "window"}, {"title", "鸣钟精灵  "}, {"text", "a\tb\"c\x80"}}},
        // A field of the same name takes the place of the time or the kind.
        {"audio",
         {{"file", "x.wav"}, {"ev", "other"}, {"t", 5}},
         {{"t", 5}, {"ev", "other"}, {"file", "x.wav"}}},
        {"null fields", nullptr, {{"t", t}, {"ev", "null fields"}}},
    };
    for (const Case& c : cases) platform::LogEvent(c.ev, c.fields);
    platform::EventLog::Instance().StopListening(id);

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size());
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i], Dumped(cases[i].line));
        EXPECT_EQ(seen[i].text, lines[i]);
        EXPECT_EQ(seen[i].ev, cases[i].line["ev"].get<std::string>());
        // Listeners read the fields: the kind's own field where one was given.
        EXPECT_EQ(seen[i].fields.value("title", ""),
                  cases[i].fields.is_object() ? cases[i].fields.value("title", "") : "");
    }
}

}  // namespace
