// The alarm form of the message dialog on the phone: its sound again about a second after
// each end, or its vibration in pulses, until "完成" or a snooze; the volume it replaced
// comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "dialogs/msg_dlg.h"
#include "mmsystem.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "sound/sound_fixture.h"
#include "testing/golden_image.h"

namespace {

using sound_testing::AudioFiles;
using sound_testing::EventMs;

class AlarmDialogTest : public sound_testing::SoundPhoneTest {
protected:
    // Opens the alarm as the scheduler does; its outcome lands in result_.
    HWND Ring() {
        waveOutSetVolume(nullptr, kSaved);
        StartOnProgram(
            [this] { result_ = ShowMessage(nullptr, u"个性闹钟！", u"鸣钟精灵  ", 177); });
        HWND alarm = WaitForDialog(u"鸣钟精灵  ");
        opened_ = ShownMs("鸣钟精灵  ");
        return alarm;
    }
    // When each audio event of this action happened, after the alarm opened.
    std::vector<long> AudioTimes(const std::string& action) {
        std::vector<long> times;
        for (const auto& e : Events("audio"))
            if (e["action"] == action) times.push_back(EventMs(e) - opened_);
        return times;
    }
    std::vector<std::pair<long, bool>> Vibrations() {
        std::vector<std::pair<long, bool>> v;
        for (const auto& e : Events("vibrate")) v.push_back({EventMs(e) - opened_, e["on"]});
        return v;
    }
    DWORD Volume() {
        DWORD volume = 0;
        waveOutGetVolume(nullptr, &volume);
        return volume;
    }

    static constexpr DWORD kSaved = 0x00004444;
    int result_ = -1;
    long opened_ = 0;
};

TEST_F(AlarmDialogTest, TheAlarmSoundPlaysAgainASecondAfterEachEndUntilASnooze) {
    HWND alarm = Ring();
    ASSERT_NE(alarm, nullptr);
    // Volume mode 11 by default: the profile's system level, 3 when it keeps none.
    EXPECT_EQ(Volume(), 39321u);
    Wait(6500);
    EXPECT_EQ(AudioFiles(Events("audio"), "play"),
              (std::vector<std::string>{"ReSound\\Alarm.wav", "ReSound\\Alarm.wav",
                                        "ReSound\\Alarm.wav"}));
    // Alarm.wav lasts 1.9 s; each replay a second after the end.
    EXPECT_EQ(AudioTimes("play"), (std::vector<long>{0, 2900, 5800}));
    EXPECT_EQ(AudioTimes("end"), (std::vector<long>{1900, 4800}));

    Key(VK_TSOFT2);  // "推迟"
    Key(VK_DOWN);    // "推迟05分钟"
    Key(VK_RETURN);
    WaitProgram();
    EXPECT_EQ(result_, 5);
    EXPECT_FALSE(IsWindow(alarm));
    EXPECT_EQ(AudioTimes("stop").size(), 1u) << "the sound stops with the dialog";
    EXPECT_EQ(Volume(), kSaved);
    Wait(3000);
    EXPECT_EQ(AudioTimes("play").size(), 3u) << "no replay after the alarm closed";
    EXPECT_TRUE(Vibrations().empty());
}

// Until "VolumeAlarm" is stored the alarm plays at mode 11, the profile's system volume, while
// the settings image offers mode 9, the profile's alarm volume: two defaults, both meant.
TEST_F(AlarmDialogTest, WithoutAStoredVolumeTheAlarmTakesTheSystemLevelNotTheAlarmLevel) {
    OnProgram([] {
        const struct {
            const char16_t* key;
            DWORD level;
        } categories[] = {{u"ConTrolPanel\\SoundCategories\\Alarm", 1},
                          {u"ConTrolPanel\\SoundCategories\\System", 4}};
        for (const auto& c : categories) {
            HKEY hKey = nullptr;
            DWORD disposition = 0;
            RegCreateKeyExW(HKEY_CURRENT_USER, c.key, 0, nullptr, 0, 0, nullptr, &hKey,
                            &disposition);
            RegSetDword(hKey, u"InitVol", c.level);
            RegCloseKey(hKey);
        }
        EXPECT_EQ(CContextMgr().m_dwVolumeAlarm, 9u);
    });
    HWND alarm = Ring();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(Volume(), 4u * 13107u);
    PostMessageW(alarm, WM_COMMAND, IDM_ALARM_DONE, 0);
    WaitProgram();
    EXPECT_EQ(Volume(), kSaved);
}

TEST_F(AlarmDialogTest, WithVolumeModeVibrateItPulsesOneSecondOnHalfASecondOff) {
    SetSetting(u"VolumeAlarm", 0);
    HWND alarm = Ring();
    ASSERT_NE(alarm, nullptr);
    Wait(4200);
    EXPECT_EQ(
        Vibrations(),
        (std::vector<std::pair<long, bool>>{
            {0, true}, {1000, false}, {1500, true}, {2500, false}, {3000, true}, {4000, false}}));
    Wait(600);  // on again at 4500
    const long snoozed = NowMs();
    PostMessageW(alarm, WM_COMMAND, IDM_SNOOZE_05, 0);
    WaitProgram();
    EXPECT_EQ(result_, 5);
    const auto v = Vibrations();
    ASSERT_FALSE(v.empty());
    EXPECT_FALSE(v.back().second) << "the snooze stops the vibration at once";
    EXPECT_EQ(v.back().first, snoozed - opened_);
    EXPECT_TRUE(Events("audio").empty());
    EXPECT_EQ(Volume(), kSaved);
}

TEST_F(AlarmDialogTest, TheSoundFileDecidesBetweenPulsesSilenceAndAFile) {
    const struct Case {
        const char16_t* value;
        bool pulses;
        std::vector<std::string> plays;
    } cases[] = {
        {u"振动", true, {}},
        {u"无", false, {}},
        {u"ReSound\\Bell.mp3", false, {"ReSound\\Bell.mp3"}},
        {u"Windows\\Alarm1.wav", false, {"Windows\\Alarm1.wav"}},
        // Values that name no file ring silently.
        {u"Alarm.wav", false, {}},
        {u"ReSound\\..", false, {}},
    };
    for (const Case& c : cases) {
        SetSetting(u"AudioAlarm", std::u16string(c.value));
        const std::size_t playsBefore = AudioFiles(Events("audio"), "play").size();
        const std::size_t vibrationsBefore = Events("vibrate").size();
        HWND alarm = Ring();
        ASSERT_NE(alarm, nullptr);
        Wait(500);
        auto plays = AudioFiles(Events("audio"), "play");
        plays.erase(plays.begin(), plays.begin() + static_cast<long>(playsBefore));
        for (std::string& p : plays)
            if (p.rfind("\\Windows\\", 0) == 0) p = p.substr(1);
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(Events("vibrate").size() > vibrationsBefore, c.pulses);
        PostMessageW(alarm, WM_COMMAND, IDM_ALARM_DONE, 0);
        WaitProgram();
        EXPECT_EQ(result_, 0);
        const auto v = Events("vibrate");
        if (!v.empty()) {
            EXPECT_FALSE(v.back()["on"].get<bool>());
        }
    }
}

// The action key reaches the alarm as OK: it closes it like a snooze of one minute, and it
// must not leave the vibrator on.
TEST_F(AlarmDialogTest, TheActionKeyClosesTheAlarmWithoutLeavingTheVibratorOn) {
    SetSetting(u"VolumeAlarm", 0);
    HWND alarm = Ring();
    ASSERT_NE(alarm, nullptr);
    Wait(300);
    Key(VK_RETURN);
    WaitProgram();
    EXPECT_EQ(result_, 1);
    const auto v = Vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FALSE(v.back().second);
    EXPECT_EQ(Volume(), kSaved);
}

// The message form plays nothing and opens no player.
TEST_F(AlarmDialogTest, TheMessageFormIsSilent) {
    int result = -1;
    StartOnProgram([&] { result = ShowMessage(nullptr, u"文字", u"消息 ", 104); });
    HWND box = WaitForDialog(u"消息 ");
    ASSERT_NE(box, nullptr);
    Wait(3000);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitProgram();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Events("audio").empty());
    EXPECT_TRUE(Events("volume").empty());
}

// How the alarm looks on each screen: its heading with the time, the line under it.
struct Screen {
    int width, height;
};
std::string ScreenName(const ::testing::TestParamInfo<Screen>& screen) {
    return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
}
class AlarmScreenTest : public AlarmDialogTest, public ::testing::WithParamInterface<Screen> {
protected:
    SIZE Screen() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(AlarmScreenTest, LooksAsOnThePhone) {
    SetSetting(u"AudioAlarm", std::u16string(u"无"));
    HWND alarm = Ring();
    ASSERT_NE(alarm, nullptr);
    const std::string name =
        "alarm_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    EXPECT_TRUE(testing_support::MatchesGolden(
        Screenshot(), testing_support::SourceTestPath("sound/golden/" + name + ".png")));
    PostMessageW(alarm, WM_COMMAND, IDM_ALARM_DONE, 0);
    WaitProgram();
}

INSTANTIATE_TEST_SUITE_P(Screens, AlarmScreenTest,
                         ::testing::Values(Screen{176, 220}, Screen{240, 320}, Screen{320, 240}),
                         ScreenName);

}  // namespace
