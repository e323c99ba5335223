// The system information pages seen from outside: a phone whose device.toml says how long
// it has been up and what its radio reports, the pages opened from the menu and paged
// through, read back from the window dumps.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::BuiltExecutable;
using testing_support::RunProcess;

class SystemInfoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new device first, with every field of its model written out.
        const auto made = Phone("quit\n");
        ASSERT_EQ(made.status, 0) << made.err;
    }

    std::filesystem::path device() const { return dir_.path() / "device"; }
    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }

    // Sets `key = value` in device.toml where the line for `key` first stands.
    void SetField(const std::string& key, const std::string& value) const {
        std::ifstream in(device() / "device.toml");
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        const std::string changed =
            std::regex_replace(text.str(), std::regex("\n" + key + " = [^\n]*"),
                               "\n" + key + " = " + value, std::regex_constants::format_first_only);
        ASSERT_NE(changed, text.str()) << key;
        std::ofstream(device() / "device.toml", std::ios::binary) << changed;
    }

    // Runs `script`; its window dumps are named relative to the test's folder.
    testing_support::ProcessResult Phone(const std::string& script) const {
        std::ofstream(file("s.txt"), std::ios::binary) << std::regex_replace(
            script, std::regex("windows "), "windows " + dir_.path().string() + "/");
        return RunProcess(BuiltExecutable("orlivan"),
                          {"--device", device().string(), "--script", file("s.txt").string()});
    }

    // The rows of the information list in dump `name`, "label=value" each.
    std::vector<std::string> Rows(const std::string& name) const {
        std::ifstream in(file(name));
        const auto dump = nlohmann::json::parse(in);
        std::vector<std::string> rows;
        for (const auto& window : dump["windows"]) {
            if (window["title"] != "系统信息 " || !window["visible"].get<bool>()) continue;
            for (const auto& child : window["children"]) {
                if (child["id"] != 1013) continue;
                for (const auto& item : child["items"])
                    rows.push_back(item[0].get<std::string>() + "=" + item[1].get<std::string>());
            }
        }
        return rows;
    }

    static bool Has(const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    testing_support::TempDir dir_;
};

// "信息" from the menu shows the main page at once; right, 6, left and 4 go round all five.
TEST_F(SystemInfoRunTest, TheMenuOpensTheMainPageAndTheKeysGoRoundAllFive) {
    SetField("uptime_ms", "90061000");
    SetField("serial_number", "\"35-123456-789012-3\"");
    SetField("total_phys", "0");
    SetField("avail_phys", "0");
    SetField("store_size", "0");
    SetField("store_free", "0");
    const auto r = Phone(
        "key softright down down down action\nwindows p1.json\n"
        "key right\nwindows p2.json\nkey 6\nwindows p3.json\nkey right\nwindows p4.json\n"
        "key 6\nwindows p5.json\nkey 6\nwindows p1b.json\nkey left\nwindows p5b.json\n"
        "key 4\nwindows p4b.json\n");
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_TRUE(Has(Rows("p1.json"), "开机经过=25小时01分钟01秒"));
    EXPECT_TRUE(Has(Rows("p2.json"), "已用=0.00MB(0%)"));
    EXPECT_TRUE(Has(Rows("p2.json"), "全部=0.00MB"));
    EXPECT_TRUE(Has(Rows("p3.json"), "交流电=无"));
    EXPECT_TRUE(Has(Rows("p4.json"), "类型=StrongARM"));
    EXPECT_TRUE(Has(Rows("p5.json"), "IMEI=350123456078901203"));
    EXPECT_TRUE(Has(Rows("p5.json"), "IMSI=460001234567890"));
    EXPECT_EQ(Rows("p1b.json").front(), "现在时间=");
    EXPECT_EQ(Rows("p5b.json").front(), "版本信息=");
    EXPECT_EQ(Rows("p4b.json").front(), "CPU信息=");
}

// Without a SIM, or with a serial number longer than the program's buffer, the version
// page still shows, its rows empty or cut.
TEST_F(SystemInfoRunTest, WithoutASimTheIdentityRowsAreEmptyAndALongSerialIsCut) {
    SetField("sim", "false");
    auto r = Phone("key softright down down down action\nkey left\nwindows v.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = Rows("v.json");
    EXPECT_TRUE(Has(rows, "IMSI=")) << testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "IMEI="));

    SetField("sim", "true");
    SetField("serial_number", "\"" + std::string(500, '8') + "\"");
    r = Phone("key softright down down down action\nkey left\nwindows v.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    rows = Rows("v.json");
    EXPECT_TRUE(Has(rows, "IMEI=" + std::string(259, '8'))) << testing::PrintToString(rows);
}

}  // namespace
