/*
 * Checks the text form of the device model in both directions. WriteDeviceModel output goes back
 * through ParseDeviceModel and has to give an equal model, and hand-written input shows how
 * missing fields take defaults. The rest feeds damaged text and checks the error returned, which
 * starts with the file name given by the caller and the line at fault. A parse returns nullopt on
 * success; on failure the caller's model keeps what it held.
 */
#include "platform/hardware/device_model_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using platform::DeviceModel;
using platform::ParseDeviceModel;
using platform::PlatformType;
using platform::WriteDeviceModel;

TEST(DeviceModelFile, DefaultsWrittenAndReadBack) {
    const std::string text = WriteDeviceModel(DeviceModel{});
    DeviceModel read;
    read.screen.width = 1;  // must be replaced
    ASSERT_EQ(ParseDeviceModel(text, "device.toml", read), std::nullopt);
    EXPECT_EQ(read, DeviceModel{});
    // Equality with DeviceModel{} would hold whatever the defaults are; the literals from here on
    // pin the values themselves.
    EXPECT_EQ(read.screen.width, 240);
    EXPECT_EQ(read.screen.height, 320);
    EXPECT_EQ(read.platform, PlatformType::Smartphone);
    EXPECT_EQ(read.language, "zh-CN");
    EXPECT_EQ(read.profiles.size(), 5u);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].name, u"Cellular Line");
}

TEST(DeviceModelFile, EveryFieldHasACommentAbove) {
    std::istringstream lines(WriteDeviceModel(DeviceModel{}));
    std::string previous;
    std::string line;
    int fields = 0;
    while (std::getline(lines, line)) {
        // Any line with " = " counts as a field, so table headers and blank lines are passed over.
        // rfind with position 0 matches only at the start of the line above.
        if (line.find(" = ") != std::string::npos) {
            ++fields;
            EXPECT_EQ(previous.rfind("# ", 0), 0u) << "no comment above: " << line;
        }
        previous = line;
    }
    EXPECT_GT(fields, 60);
}

TEST(DeviceModelFile, UnusualValuesSurviveTheRoundTrip) {
    DeviceModel model;
    model.owner = u"王 \"小明\" \\ 1\t2";
    model.screen = {176, 220, 12, 24, 131};
    model.platform = PlatformType::PocketPC;
    model.os.major = 4;
    model.os.minor = 21;
    model.os.csdVersion = u"Service Pack 1\n";
    model.lines.push_back({});
    model.lines[1].name = u"Infrared Port";
    model.lines[1].opens = false;
    // A raw CR LF in a multi-line string is read back as LF alone, as the owner value in
    // CommentsChangeNothingTheFileSays shows, so the writer has to escape these two characters.
    model.lines[1].serialNumber = u"35-123456-789012-3\r\nrest";
    model.lines[1].subscriberNumber.clear();
    model.battery.lifeTime = 7200;
    model.battery.backupPercent = 255;
    model.memory.storeSize = 0;
    model.memory.storeFree = 0;
    model.memory.totalVirtual = 0;
    model.memory.availVirtual = 0;
    model.uptimeMs = 90061000;
    // The longest serial number the parser takes; kTooLongSerial below has one character more and
    // is refused.
    model.lines[0].serialNumber = std::u16string(1024, u'7');
    model.profiles.resize(2);
    // The parser refuses an active profile that matches no profile key, so this has to be one of
    // the two profiles kept by resize.
    model.activeProfile = u"Silent";
    model.bluetooth.radioSwitchTurnsOff = true;

    DeviceModel read;
    ASSERT_EQ(ParseDeviceModel(WriteDeviceModel(model), "device.toml", read), std::nullopt);
    EXPECT_EQ(read, model);
}

TEST(DeviceModelFile, MissingFieldsTakeTheirDefaults) {
    DeviceModel read;
    ASSERT_EQ(ParseDeviceModel("[screen]\nwidth = 320\nheight = 240\n", "d.toml", read),
              std::nullopt);
    DeviceModel expected;
    expected.screen.width = 320;
    expected.screen.height = 240;
    EXPECT_EQ(read, expected);

    // read still holds 320 by 240 from the parse before. Empty text must bring back the defaults,
    // so a parse may not build on what the caller passes in.
    ASSERT_EQ(ParseDeviceModel("", "d.toml", read), std::nullopt);
    EXPECT_EQ(read, DeviceModel{});

    // A line or profile of its own starts from the defaults of one entry.
    ASSERT_EQ(
        ParseDeviceModel("[[line]]\nname = \"Data\"\n[[profile]]\nkey = \"Car\"\n", "d.toml", read),
        std::nullopt);
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].name, u"Data");
    EXPECT_EQ(read.lines[0].equipmentState, 5u);
    ASSERT_EQ(read.profiles.size(), 1u);
    EXPECT_EQ(read.profiles[0].name, u"Car");  // the name defaults to the key
    EXPECT_EQ(read.activeProfile, u"Car");     // the only profile is the one in use

    // No lines and no profiles at all: a phone without telephony or sound profiles.
    ASSERT_EQ(ParseDeviceModel("line = []\nprofile = []\n", "d.toml", read), std::nullopt);
    // An array given as empty is not the same as a missing key, which would bring back the default
    // line and the five default profiles. With no profile left, the active one is the empty
    // string.
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(read.profiles.empty());
    EXPECT_EQ(read.activeProfile, u"");
}

// One bad input and the rest of its message, which begins with the line number. Both are plain
// pointers, so the text must live until the tests have run: literals do, and kTooLongSerial does
// by being a namespace-scope object.
struct Damaged {
    const char* text;
    const char* error;  // after "F:"
};

const std::string kTooLongSerial = "[[line]]\nserial_number = \"" + std::string(1025, '1') + "\"\n";

class DeviceModelDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(DeviceModelDamaged, ReportsTheLineAndLeavesTheModel) {
    DeviceModel model;
    model.owner = u"kept";
    const auto error = ParseDeviceModel(GetParam().text, "/p/device.toml", model);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, std::string("/p/device.toml:") + GetParam().error);
    EXPECT_EQ(error->find('\n'), std::string::npos);
    EXPECT_EQ(model.owner, u"kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceModelDamaged,
    ::testing::Values(
        Damaged{"[screen]\nwidth = \"wide\"\n", "2: expected a whole number for screen.width"},
        Damaged{"\n\n[screen]\n\nwidth = 2.5\n", "5: expected a whole number for screen.width"},
        Damaged{"[screen]\nheight = -5\n", "2: screen.height must be between 1 and 8192, not -5"},
        Damaged{"[screen]\nwidth = 8193\n", "2: screen.width must be between 1 and 8192, not 8193"},
        Damaged{"[screen]\nwidht = 240\n", "2: unknown key screen.widht"},
        Damaged{"colour = 1\n", "1: unknown key colour"},
        Damaged{"screen = 5\n", "1: expected a table [screen] for screen"},
        Damaged{"[platform]\ntype = \"Phone\"\n",
                "2: platform.type must be \"Smartphone\" or \"PocketPC\", not \"Phone\""},
        Damaged{"[os]\nmajor = 256\n", "2: os.major must be between 0 and 255, not 256"},
        Damaged{"[bluetooth]\npresent = 1\n", "2: expected true or false for bluetooth.present"},
        Damaged{"[bluetooth]\nmode = 3\n", "2: bluetooth.mode must be between 0 and 2, not 3"},
        Damaged{"[battery]\npercent = 150\n",
                "2: battery.percent must be between 0 and 100, or 255 for unknown, not 150"},
        Damaged{"[battery]\nlife_time = -2\n",
                "2: battery.life_time must be between -1 and 2147483647, not -2"},
        Damaged{"[memory]\ntotal_phys = 100\navail_phys = 200\n",
                "3: memory.avail_phys must not exceed memory.total_phys"},
        Damaged{"[memory]\nstore_free = 4294967296\n",
                "2: memory.store_free must be between 0 and 4294967295, not 4294967296"},
        Damaged{"line = 3\n", "1: expected tables [[line]] for line"},
        Damaged{"[[line]]\nname = \"A\"\n[[line]]\nsim = \"yes\"\n",
                "4: expected true or false for line[1].sim"},
        Damaged{"[[line]]\napi_low = 0x00020000\napi_high = 0x00010000\n",
                "3: line[0].api_low must not exceed line[0].api_high"},
        Damaged{"[[line]]\nequipment_state = 0\n",
                "2: line[0].equipment_state must be between 1 and 5, not 0"},
        Damaged{"[[profile]]\nname = \"x\"\n", "1: profile[0].key is missing"},
        Damaged{"[[profile]]\nkey = \"A\"\n[[profile]]\nkey = \"a\"\n",
                "4: profile[1].key repeats the key of an earlier profile"},
        Damaged{"[[profile]]\nkey = \"A\\\\B\"\n",
                "2: profile[0].key must be a registry key name, not empty and without a "
                "backslash"},
        Damaged{"[[profile]]\nkey = \"A\"\nring = 6\n",
                "3: profile[0].ring must be between 0 and 5, not 6"},
        Damaged{"active_profile = \"Car\"\n", "1: active_profile names no [[profile]] key"},
        Damaged{"language = \"zh CN\"\n", "1: language must be a language tag such as \"zh-CN\""},
        Damaged{"owner = \"a\\u0000b\"\n", "1: owner must not contain a NUL character"},
        Damaged{"[os]\ncsd_version = "
                "\"01234567890123456789012345678901234567890123456789012345678901234567890123456"
                "789012345678901234567890123456789012345678901234567\"\n",
                "2: os.csd_version must be at most 127 characters long"},
        Damaged{"uptime_ms = -1\n", "1: uptime_ms must be between 0 and 4294967295, not -1"},
        Damaged{kTooLongSerial.c_str(),
                "2: line[0].serial_number must be at most 1024 characters long"}));

// Comments are read past quickly; what they hold must not change what the file says.
TEST(DeviceModelFile, CommentsChangeNothingTheFileSays) {
    DeviceModel model;
    // Comments anywhere, with CR LF line ends, beside a multi-line string one of whose lines
    // begins with '#': the string keeps that line.
    ASSERT_EQ(ParseDeviceModel("# top\r\n  # indented\r\nowner = \"\"\"a\r\n# b\"\"\"\r\n"
                               "[screen] # after a table\r\n\t# tab\r\nwidth = 200 # after\r\n#",
                               "/p/device.toml", model),
              std::nullopt);
    EXPECT_EQ(model.owner, u"a\n# b");
    EXPECT_EQ(model.screen.width, 200);
    // A comment the parser refuses is refused still, on its line; lines after comments
    // keep their numbers.
    for (const auto& [text, line] : std::vector<std::pair<std::string, int>>{
             {"# fine\n# a \x01 control character\n", 2},
             {"# fine\n# a lone \r in it\n", 2},
             {"# fine\n# cut \xE9 UTF-8\n", 2},
             {"# one\n# two\n[screen]\nwidth = \"wide\"\n", 4}}) {
        const auto error = ParseDeviceModel(text, "/p/device.toml", model);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_EQ(error->rfind("/p/device.toml:" + std::to_string(line) + ": ", 0), 0u) << *error;
    }
}

TEST(DeviceModelFile, BadSyntaxReportsItsLine) {
    DeviceModel model;
    for (const auto& [text, line] :
         std::vector<std::pair<std::string, int>>{{"[screen\nwidth = 1\n", 1},
                                                  {"[screen]\nwidth = 1\nwidth = 2\n", 3},
                                                  {"language = \"zh-CN\nowner = 1\n", 1},
                                                  {"\n\n\n[os]\nmajor = \n", 5},
                                                  // Neither whitespace nor allowed there.
                                                  {"owner = \"x\"\u3001\n", 1},
                                                  {"\n[screen]\u00e9\n", 2},
                                                  {"[os]\u00a0\ufe00\n", 1}}) {
        const auto error = ParseDeviceModel(text, "/p/device.toml", model);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_EQ(error->rfind("/p/device.toml:" + std::to_string(line) + ": ", 0), 0u) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos);
    }
    // The same model goes through each parse, so nothing from a failed one may stay: the second
    // input gives width a valid 1 before the repeated key.
    EXPECT_EQ(model, DeviceModel{});
}

}  // namespace
