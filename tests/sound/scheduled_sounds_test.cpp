// The sounds the scheduler starts, on the phone itself: the chimes' vibrations and volumes,
// the alarm's pulses until a snooze, and the countdown's vibration, each read from the
// settings at the moment it happens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sound/sound_fixture.h"

namespace {

using sound_testing::AudioFiles;
using sound_testing::EventMs;
using sound_testing::PhoneRun;

std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& events, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

// Each change of the vibrator, in ms after `from`.
std::vector<std::pair<long, bool>> Vibrations(const std::vector<nlohmann::json>& events,
                                              long from) {
    std::vector<std::pair<long, bool>> v;
    for (const auto& e : Of(events, "vibrate")) v.push_back({EventMs(e) - from, e["on"]});
    return v;
}

long At(int hour, int minute, int second) { return ((hour * 60L + minute) * 60L + second) * 1000L; }

TEST(ScheduledSoundsTest, TheHourlyChimeVibratesInPlaceOfItsSoundOrOfItsPrelude) {
    // Volume mode "振动": two seconds of vibration, nothing spoken.
    {
        PhoneRun phone;
        phone.SetDword("VolumeReport", 0);
        const auto events = phone.Run("2007-05-10T13:59:55", "wait 10s\n");
        EXPECT_EQ(Vibrations(events, At(14, 0, 0)),
                  (std::vector<std::pair<long, bool>>{{0, true}, {2000, false}}));
        EXPECT_TRUE(Of(events, "audio").empty());
    }
    // Prelude "振动": the phone vibrates two seconds, then speaks the hour.
    {
        PhoneRun phone;
        phone.SetString("AudioReport", "振动");
        const auto events = phone.Run("2007-05-10T13:59:55", "wait 10s\n");
        EXPECT_EQ(Vibrations(events, At(14, 0, 0)),
                  (std::vector<std::pair<long, bool>>{{0, true}, {2000, false}}));
        EXPECT_EQ(AudioFiles(events, "play"),
                  (std::vector<std::string>{"Sound\\Orlivan.wav", "Sound\\10.wav", "Sound\\4.wav",
                                            "Sound\\Order.wav"}));
        EXPECT_EQ(EventMs(Of(events, "audio").front()), At(14, 0, 2));
    }
}

// The half-hour chime with "无" plays nothing, and the level its volume mode applied stays.
TEST(ScheduledSoundsTest, TheHalfHourChimeOfNothingLeavesItsVolumeInForce) {
    PhoneRun phone;
    phone.SetDword("VolumeHalf", 2);  // level 1
    phone.SetString("AudioHalf", "无");
    const auto events = phone.Run("2007-05-10T14:29:55", "wait 10s\n");
    EXPECT_TRUE(Of(events, "audio").empty());
    const auto volumes = Of(events, "volume");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["value"], 13107);
    EXPECT_EQ(EventMs(volumes[0]), At(14, 30, 0));
}

// An alarm set to vibrate: one second on, half a second off, until "推迟05分钟", which
// stops it at once; five minutes later it rings again, until "完成".
TEST(ScheduledSoundsTest, AVibratingAlarmPulsesUntilASnoozeAndComesBackAfterIt) {
    PhoneRun phone;
    phone.SetDword("0Mode", 0);
    phone.SetDword("1Mode", 3);
    phone.SetString("1sTime", "2007-5-10 9:0:0");
    phone.SetDword("VolumeAlarm", 0);
    const auto events = phone.Run("2007-05-10T08:59:55",
                                  "wait 8700ms\nkey softright\nkey down\nkey action\n"
                                  "wait 5m\nkey softleft\nwait 2s\n");
    // The snooze is chosen with the action key at 3.9 s, during the third pulse, and "完成"
    // with the left key 0.1 s after the alarm came back.
    const auto v = Vibrations(events, At(9, 0, 0));
    EXPECT_EQ(v, (std::vector<std::pair<long, bool>>{{0, true},
                                                     {1000, false},
                                                     {1500, true},
                                                     {2500, false},
                                                     {3000, true},
                                                     {3900, false},
                                                     {3900 + 5 * 60 * 1000, true},
                                                     {4000 + 5 * 60 * 1000, false}}));
    EXPECT_TRUE(Of(events, "audio").empty());
}

// A countdown set to vibrate does so for two seconds while it counts; stopping it gives
// back the volume saved when it began.
TEST(ScheduledSoundsTest, ACountdownVibratesTwoSecondsAndStoppingItGivesTheVolumeBack) {
    PhoneRun phone;
    phone.SetDword("0Mode", 0);
    phone.SetDword("1Mode", 4);  // restart
    phone.SetString("1sTime", "2007-5-10 9:0:0");
    phone.SetDword("VolumeCount", 0);
    const auto events = phone.Run("2007-05-10T08:59:55", "wait 9s\nkey softright\nwait 15s\n");
    EXPECT_EQ(Vibrations(events, At(9, 0, 0)),
              (std::vector<std::pair<long, bool>>{{0, true}, {2000, false}}));
    EXPECT_TRUE(Of(events, "power").empty()) << "stopped: no restart";
    const auto volumes = Of(events, "volume");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["value"], 4294967295u);
    EXPECT_EQ(EventMs(volumes[0]), At(9, 0, 4));
}

}  // namespace
