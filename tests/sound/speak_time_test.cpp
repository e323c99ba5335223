#include "sound/speak_time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "resources/program_resources.h"
#include "testing/temp_device.h"

namespace {

const std::u16string kSound = u"\\Program Files\\鸣钟精灵\\Sound\\";

// What the play queue is handed, names kept as given (empty ones too).
void Record(LPVOID pQueue, LPCWSTR pszPath) {
    static_cast<std::vector<std::u16string>*>(pQueue)->push_back(pszPath);
}

class SpeakTimeTest : public ::testing::Test {
protected:
    SpeakTimeTest() {
        platform::RegisterModuleResources(platform::ProgramInstance(),
                                          &orlivan::ProgramResources());
        g_hInstance = platform::ProgramInstance();
    }
    ~SpeakTimeTest() override { g_hInstance = savedInstance_; }

    // The files that would be queued, by their names in the Sound folder; every name that
    // is not empty must be a path into that folder.
    std::vector<std::string> Series(const std::u16string& time, bool intro = true) {
        std::vector<std::u16string> names;
        SpeakTime(time.c_str(), intro ? TRUE : FALSE, Record, &names);
        std::vector<std::string> files;
        for (const std::u16string& name : names) {
            if (name.empty()) continue;
            EXPECT_EQ(name.rfind(kSound, 0), 0u) << std::string(name.begin(), name.end());
            std::string file;
            for (char16_t c : name.substr(kSound.size())) file += static_cast<char>(c);
            files.push_back(file);
        }
        return files;
    }

private:
    HINSTANCE savedInstance_ = g_hInstance;
};

TEST_F(SpeakTimeTest, WorkedExamples) {
    struct Case {
        const char16_t* time;
        std::vector<std::string> after;  // after the intro
    };
    const Case cases[] = {
        {u"00", {"0.wav", "Order.wav"}},
        {u"05", {"5.wav", "Order.wav"}},
        {u"10", {"10.wav", "Order.wav"}},
        {u"12", {"10.wav", "2.wav", "Order.wav"}},
        {u"20", {"20.wav", "Order.wav"}},
        {u"21", {"20.wav", "1.wav", "Order.wav"}},
        {u"00:07", {"0.wav", "Order.wav", "7.wav", "Cent.wav"}},
        {u"08:05", {"8.wav", "Order.wav", "5.wav", "Cent.wav"}},
        {u"10:10", {"10.wav", "Order.wav", "10.wav", "Cent.wav"}},
        {u"12:30", {"10.wav", "2.wav", "Order.wav", "30.wav", "Cent.wav"}},
        {u"23:59", {"20.wav", "3.wav", "Order.wav", "50.wav", "9.wav", "Cent.wav"}},
        // Not made by the callers, but defined: minutes 00 speak as 0.wav.
        {u"14:00", {"10.wav", "4.wav", "Order.wav", "0.wav", "Cent.wav"}},
        // Nothing beyond the sixth position is spoken.
        {u"12:30:45", {"10.wav", "2.wav", "Order.wav", "30.wav", "Cent.wav"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = {"Orlivan.wav"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Series(c.time), expected) << std::string(c.time, c.time + 5);
    }
    EXPECT_EQ(Series(u"12", false), (std::vector<std::string>{"10.wav", "2.wav", "Order.wav"}));
}

// A number of 0-59 as it is read aloud: 零, 七, 十, 十二, 二十, 五十九.
std::u16string Reading(int n) {
    static const char16_t* digits[] = {u"零", u"一", u"二", u"三", u"四",
                                       u"五", u"六", u"七", u"八", u"九"};
    if (n < 10) return digits[n];
    std::u16string text = n >= 20 ? std::u16string(digits[n / 10]) + u"十" : u"十";
    if (n % 10 != 0) text += digits[n % 10];
    return text;
}

// The word each recording says.
std::u16string Word(const std::string& file) {
    if (file == "Orlivan.wav") return u"现在时间";
    if (file == "Order.wav") return u"点";
    if (file == "Cent.wav") return u"分";
    const int n = std::stoi(file);
    return Reading(n);
}

std::u16string Spoken(const std::vector<std::string>& files) {
    std::u16string text;
    for (const std::string& file : files) text += Word(file);
    return text;
}

TEST_F(SpeakTimeTest, EveryHourAndMinuteOfTheDayReadsAsSpoken) {
    for (int h = 0; h < 24; ++h) {
        char16_t hour[8];
        hour[0] = static_cast<char16_t>(u'0' + h / 10);
        hour[1] = static_cast<char16_t>(u'0' + h % 10);
        hour[2] = 0;
        EXPECT_EQ(Spoken(Series(hour)), u"现在时间" + Reading(h) + u"点") << h;
        for (int m = 1; m < 60; ++m) {
            char16_t text[8] = {hour[0],
                                hour[1],
                                u':',
                                static_cast<char16_t>(u'0' + m / 10),
                                static_cast<char16_t>(u'0' + m % 10),
                                0};
            EXPECT_EQ(Spoken(Series(text)), u"现在时间" + Reading(h) + u"点" + Reading(m) + u"分")
                << h << ":" << m;
        }
    }
}

TEST_F(SpeakTimeTest, EveryPositionIsHandedOnEvenWhenItSaysNothing) {
    // Intro and three positions of an HH text, six of an HH:MM text: the play queue skips
    // the empty names itself.
    std::vector<std::u16string> names;
    SpeakTime(u"08:05", TRUE, Record, &names);
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(names[1], u"");  // no tens for 0
    EXPECT_EQ(names[4], u"");
}

TEST_F(SpeakTimeTest, TheMainWindowQueuesOnlyTheRecordingsThatExist) {
    testing_support::TempDevice device;
    const std::filesystem::path sound = device.programFolder() / "Sound";
    for (const char* name : {"Orlivan.wav", "10.wav", "Order.wav"}) {
        std::ofstream(sound / name) << "RIFF";
    }
    std::filesystem::create_directory(sound / "2.wav");  // a folder is no recording
    CMainDlg dlg;
    dlg.SpeakTime(u"12", TRUE);
    EXPECT_EQ(dlg.m_queue, (std::deque<std::u16string>{kSound + u"Orlivan.wav", kSound + u"10.wav",
                                                       kSound + u"Order.wav"}));

    // Without the Sound folder nothing at all is queued.
    std::filesystem::remove_all(sound);
    CMainDlg bare;
    bare.SpeakTime(u"23:59", TRUE);
    EXPECT_TRUE(bare.m_queue.empty());
}

}  // namespace
