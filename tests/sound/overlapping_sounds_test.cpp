// Sounds of several owners at once, on the built phone: a chime under an alarm, a countdown
// over a chime. Whichever ends first, the volume the user set comes back when the last one
// ends; and an alarm on a phone without the audio library rings once, silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sound/sound_fixture.h"

namespace {

using sound_testing::PhoneRun;

std::vector<long long> Volumes(const std::vector<nlohmann::json>& events) {
    std::vector<long long> volumes;
    for (const auto& e : events)
        if (e.value("ev", "") == "volume") volumes.push_back(e["value"].get<long long>());
    return volumes;
}

// The user's full volume is 4294967295 (both channels at 65535).
constexpr long long kUserVolume = 4294967295LL;

TEST(OverlappingSoundsTest, AChimeEndingUnderAnAlarmLeavesTheAlarmsLevelAndTheUsersVolumeAfter) {
    PhoneRun phone;
    phone.SetDword("1Mode", 3);
    phone.SetString("1sTime", "2007-5-10 8:0:0");
    phone.SetDword("VolumeAlarm", 6);
    // The chime at 08:00 (the profile's system level, 3) ends while the alarm (level 5)
    // rings; the action key closes the alarm at about 08:00:25.
    const auto events = phone.Run("2007-05-10T07:59:55", "wait 30s\nkey action\nwait 3s\n");
    EXPECT_EQ(Volumes(events), (std::vector<long long>{39321, 65535, kUserVolume}));
}

TEST(OverlappingSoundsTest, ACountdownOverAChimeGivesTheUsersVolumeBackWhenItCloses) {
    PhoneRun phone;
    // A flight window starting two seconds after the 08:00 chime: its countdown (level 0)
    // sounds over the chime, and closes when it has counted down, after the chime ended.
    phone.SetDword("1Mode", 2);
    phone.SetString("1sTime", "2007-5-10 8:0:2");
    phone.SetString("1eTime", "2007-5-10 9:0:0");
    const auto events = phone.Run("2007-05-10T07:59:58", "wait 20s\n");
    EXPECT_EQ(Volumes(events), (std::vector<long long>{39321, 0, kUserVolume}));
}

TEST(OverlappingSoundsTest, WithoutTheAudioLibraryAnAlarmStartsOneSeriesAndReplaysNothing) {
    PhoneRun phone;
    std::filesystem::remove(phone.programFolder() / "Audiodll.dll");
    phone.SetDword("1Mode", 3);
    phone.SetString("1sTime", "2007-5-10 14:30:5");
    // The message about the library is answered first; the alarm stays up for 12 seconds.
    const auto events = phone.Run("2007-05-10T14:30:00", "wait 1s\nkey softleft\nwait 20s\n");
    int closes = 0;
    bool alarmShown = false;
    for (const auto& e : events) {
        const std::string ev = e.value("ev", "");
        if (ev == "window" && e["action"] == "show" && e["title"] == "鸣钟精灵  ")
            alarmShown = true;
        if (ev == "process" && e["action"] == "start" && e["args"] == "Close") ++closes;
    }
    EXPECT_TRUE(alarmShown);
    EXPECT_EQ(closes, 1);
}

}  // namespace
