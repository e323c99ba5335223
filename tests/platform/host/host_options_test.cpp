/*
 * Feeds lists of words to ParseHostOptions and checks the two halves of its result: an error text,
 * empty on success, and the parsed options. The tests settle where the options end and the
 * program's own command line begins, how a value is attached to its option, and which message an
 * unusable word gives.
 */
#include <gtest/gtest.h>

#include "platform/host/host_options.h"

namespace {

using platform::ParseHostOptions;

TEST(HostOptionsTest, OptionsEndAtTheFirstOtherWord) {
    const auto r = ParseHostOptions({"--device", "/tmp/d", "--screen", "176x220", "--pocketpc",
                                     "--os", "4.21", "--headless", "--clock", "2007-05-10T13:59:59",
                                     "--events", "-", "Hide", "--x", "y"});
    // This has to be an ASSERT, since the lines below dereference optionals that a failed parse
    // may leave empty.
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
    // "Hide" is the first word that is neither an option nor the value of one, so "--x" after it
    // is plain text. The lone "-" did not end the options because --events took it as its value.
    EXPECT_EQ(r.options.commandLine, "Hide --x y");
}

TEST(HostOptionsTest, ValuesMayFollowAnEqualsSignAndADoubleDashEndsTheOptions) {
    const auto r = ParseHostOptions(
        {"--device=/tmp/d", "--screen=176x220", "--events=", "--headless", "--", "-h", "Hide"});
    // An empty value after the equals sign gets a different message from a bare --events with no
    // word after it, which "needs a value" in the table below.
    EXPECT_EQ(r.error, "option --events needs a file");
    const auto ok = ParseHostOptions(
        {"--device=/tmp/d", "--screen=176x220", "--headless", "--", "--pocketpc", "-h", "Hide"});
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(*ok.options.device, "/tmp/d");
    EXPECT_EQ(*ok.options.screenWidth, 176);
    EXPECT_TRUE(ok.options.headless);
    // --pocketpc and -h come after "--", so they are kept as text and set nothing. The "--" itself
    // is dropped from the command line.
    EXPECT_FALSE(ok.options.pocketPc);
    EXPECT_FALSE(ok.options.help);
    EXPECT_EQ(ok.options.commandLine, "--pocketpc -h Hide");
}

TEST(HostOptionsTest, HelpHasAShortFormAndIsNoCommandLine) {
    for (const char* word : {"-h", "--help"}) {
        const auto r = ParseHostOptions({word});
        EXPECT_EQ(r.error, "") << word;
        EXPECT_TRUE(r.options.help) << word;
        EXPECT_EQ(r.options.commandLine, "") << word;
    }
    // A word that begins the command line ends the options, whatever follows it.
    const auto r = ParseHostOptions({"Hide", "-h"});
    EXPECT_FALSE(r.options.help);
    EXPECT_EQ(r.options.commandLine, "Hide -h");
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
    // An unknown name is reported without its "=1". "-hx" is read as two short options, so only
    // the x is refused. "--s" could begin two names, so both are listed. The date 2007-02-30 has
    // the right shape but no such day exists.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1", "Hide"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"-hx"}, "unknown option -x"},
        {{"--s", "x"}, "option --s is ambiguous (--screen, --script)"},
        {{"--pocketpc=yes"}, "option --pocketpc takes no value"},
        {{"--device="}, "option --device needs a directory"},
        {{"--events"}, "option --events needs a value"},
        {{"--screen=big"}, "option --screen expects WIDTHxHEIGHT, not \"big\""},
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
    for (const Case& c : cases) EXPECT_EQ(ParseHostOptions(c.args).error, c.error) << c.args[0];
}

}  // namespace
