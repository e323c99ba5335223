// The twelve volume modes: the level each row gives and what it does to the wave volume.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mmsystem.h"
#include "sound/sound_fixture.h"
#include "sound/volume_mode.h"
#include "windows.h"

namespace {

class VolumeModeTest : public sound_testing::SoundPhoneTest {
protected:
    // "InitVol" of a sound category as the current profile keeps it; nullopt: none stored.
    void SetCategory(const char16_t* category, std::optional<DWORD> level) {
        std::u16string key = std::u16string(u"ControlPanel\\SoundCategories\\") + category;
        HKEY hKey = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, 0, nullptr, &hKey,
                                  &disposition),
                  ERROR_SUCCESS);
        if (level) {
            RegSetValueExW(hKey, u"InitVol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*level),
                           sizeof(DWORD));
        } else {
            RegDeleteValueW(hKey, u"InitVol");
        }
        RegCloseKey(hKey);
    }
};

TEST_F(VolumeModeTest, EachRowGivesItsLevelAndSetsTheWaveVolumeOnlyForZeroToFive) {
    SetCategory(u"Ring", 1);
    SetCategory(u"Alarm", std::nullopt);
    SetCategory(u"Notification", 7);
    SetCategory(u"System", 0);
    const DWORD kUntouched = 0x00012345;
    const struct Case {
        DWORD index;
        int level;
        std::optional<DWORD> volume;  // nullopt: left as it was
    } cases[] = {
        {0, -1, std::nullopt},  // "振动"
        {1, 0, 0},
        {2, 1, 13107},
        {3, 2, 26214},
        {4, 3, 39321},
        {5, 4, 52428},
        {6, 5, 65535},
        {7, -2, std::nullopt},  // the system volume as it is
        {8, 1, 13107},          // the profile's ring volume
        {9, 3, 39321},          // the alarm volume: none stored, level 3
        {10, 7, std::nullopt},  // a profile level past 5 is returned and sets nothing
        {11, 0, 0},             // the system category
        {12, -2, std::nullopt},
        {0xFFFFFFFFu, -2, std::nullopt},
    };
    for (const Case& c : cases) {
        waveOutSetVolume(nullptr, kUntouched);
        EXPECT_EQ(SetVolumeMode(c.index), c.level) << "row " << c.index;
        DWORD volume = 0;
        waveOutGetVolume(nullptr, &volume);
        EXPECT_EQ(volume, c.volume.value_or(kUntouched)) << "row " << c.index;
    }
}

TEST_F(VolumeModeTest, TheListShowsTheTwelveLabelsInIndexOrder) {
    const char16_t* const labels[VOLUME_MODE_COUNT] = {
        u"振动",           u"音量0",          u"音量1",          u"音量2",
        u"音量3",          u"音量4",          u"音量5",          u"系统音量",
        u"响铃音量(情景)", u"闹钟音量(情景)", u"通知音量(情景)", u"系统音量(情景)"};
    for (int i = 0; i < VOLUME_MODE_COUNT; ++i) {
        EXPECT_EQ(std::u16string(VolumeMode[i].pszLabel), labels[i]) << i;
        EXPECT_EQ(VolumeMode[i].pszCategoryKey != nullptr, i >= 8) << i;
    }
}

}  // namespace
