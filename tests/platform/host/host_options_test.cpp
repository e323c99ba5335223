#include <gtest/gtest.h>

#include "platform/host/host_options.h"

namespace {

using platform::ParseHostOptions;

TEST(HostOptionsTest, OptionsEndAtTheFirstOtherWord) {
    const auto r = ParseHostOptions({"--device", "/tmp/d", "--screen", "176x220", "--pocketpc",
                                     "--os", "4.21", "--headless", "--clock", "2007-05-10T13:59:59",
                                     "--events", "-", "Hide", "--x", "y"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.device, "/tmp/d");
    EXPECT_EQ(*r.options.screenWidth, 176);
    EXPECT_EQ(*r.options.screenHeight, 220);
    EXPECT_TRUE(r.options.pocketPc);
    EXPECT_EQ(*r.options.osMajor, 4);
    EXPECT_EQ(*r.options.osMinor, 21);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.clock->ToString(), "2007-05-10T13:59:59.000");
    EXPECT_EQ(*r.options.events, "-");
    EXPECT_EQ(r.options.commandLine, "Hide --x y");
}

TEST(HostOptionsTest, NoWordsIsAnEmptyCommandLine) {
    EXPECT_EQ(ParseHostOptions({}).options.commandLine, "");
    EXPECT_EQ(ParseHostOptions({"Close"}).options.commandLine, "Close");
}

TEST(HostOptionsTest, UnusableOptionsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--device"}, "option --device needs a value"},
        {{"--screen", "240"}, "option --screen expects WIDTHxHEIGHT, not \"240\""},
        {{"--screen", "0x320"}, "option --screen expects WIDTHxHEIGHT, not \"0x320\""},
        {{"--screen", "240x-1"}, "option --screen expects WIDTHxHEIGHT, not \"240x-1\""},
        {{"--os", "five"}, "option --os expects MAJOR.MINOR, not \"five\""},
        {{"--clock", "2007-05-10 14:00:00"},
         "option --clock expects YYYY-MM-DDTHH:MM:SS, not \"2007-05-10 14:00:00\""},
        {{"--clock", "2007-02-30T00:00:00"},
         "option --clock expects YYYY-MM-DDTHH:MM:SS, not \"2007-02-30T00:00:00\""},
        {{"--script", ""}, "option --script needs a file"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.args).error, c.error);
}

}  // namespace
