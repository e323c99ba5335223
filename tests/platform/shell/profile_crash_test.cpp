// The profiles of a phone killed while it writes them: seeding at its first power-on, and
// switching from one profile to another. Each kill leaves the old state whole or the new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hardware/current_model.h"
#include "platform/registry/registry_session.h"
#include "platform/shell/profile_store.h"
#include "testing/kill_at_random.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace {

// 99 means the key could not be opened. The value starts at 99 as well, so a query that writes
// nothing gives the same answer and not an uninitialised number.
DWORD Dword(const std::u16string& path, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 99;
    DWORD value = 99;
    DWORD size = sizeof value;
    RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

// The InitVol values of the four sound categories.
std::vector<DWORD> Volumes() {
    std::vector<DWORD> volumes;
    // The order is ring, alarm, notification, system, the same as in ModelVolumes, because the two
    // vectors are compared element by element.
    for (const char16_t* category : {u"Ring", u"Alarm", u"Notification", u"System"}) {
        volumes.push_back(
            Dword(std::u16string(u"ControlPanel\\SoundCategories\\") + category, u"InitVol"));
    }
    return volumes;
}

// A key the model does not have gives an empty vector. That can never equal the four values of
// Volumes, so an unknown profile fails the comparison.
std::vector<DWORD> ModelVolumes(const std::u16string& key) {
    for (const platform::ProfileModel& profile : platform::CurrentModel().profiles) {
        if (profile.key == key)
            return {profile.ring, profile.alarm, profile.notification, profile.system};
    }
    return {};
}

class ProfileCrashTest : public testing_support::VirtualClockTest {
protected:
    // device_ is a member and is destroyed only after TearDown has returned, so the registry
    // session is released while the device is still there.
    void TearDown() override {
        platform::RegistrySession::Instance().Release();
        VirtualClockTest::TearDown();
    }
    testing_support::TempDevice device_;
};

TEST_F(ProfileCrashTest, APhoneKilledWhileSeedingHasAllItsProfilesOrNone) {
    const std::size_t all = platform::CurrentModel().profiles.size();
    const int kills = testing_support::CrashKills(40);
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        // The child forgets the profiles and seeds them again, over and over.
        killed += testing_support::KillDuringStep(
            [] {
                // Deleting first gives each pass a whole set to write. A kill between the delete
                // and the seeding leaves no profiles, which is why the check below accepts zero as
                // well as all.
                RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles");
                return platform::SeedProfileRegistry();
            },
            1 + i % 3, static_cast<std::uint32_t>(i));
        const std::size_t left = platform::ReadProfiles().size();
        ASSERT_TRUE(left == 0 || left == all) << left << " profiles after kill " << i;
        // Seeding after the kill must end with the full set whether the kill left none or all, and
        // it gives the next round a whole set to start from.
        ASSERT_TRUE(platform::SeedProfileRegistry());
        ASSERT_EQ(platform::ReadProfiles().size(), all);
    }
    // A round that did not end in a kill would have checked a state no kill had touched, so the
    // count must come out equal.
    EXPECT_EQ(killed, kills);
}

// A phone an older version left with part of the set: the next power-on completes it, and
// after that what the user deletes stays deleted.
TEST_F(ProfileCrashTest, APartialSetIsCompletedAtTheNextPowerOn) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Normal", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueExW(key, u"Order", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    // Six bytes are two UTF-16 characters of two bytes each and the terminating null.
    RegSetValueExW(key, u"LocName", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"日常"), 6);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Silent", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    RegCloseKey(key);  // killed before its values

    ASSERT_TRUE(platform::SeedProfileRegistry());
    std::vector<platform::ProfileEntry> profiles = platform::ReadProfiles();
    ASSERT_EQ(profiles.size(), 5u);
    EXPECT_EQ(profiles[0].name, u"日常");  // what was there is kept
    EXPECT_EQ(profiles[1].name, u"静音");
    // Silent had a key but no values, so its name and its place after Normal can only come from
    // the seeding.
    EXPECT_EQ(profiles[1].order, 2u);

    RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles\\Silent");
    ASSERT_TRUE(platform::SeedProfileRegistry());
    // Five less the deleted one. The first seeding filled in missing keys and this one must not,
    // so a missing key alone cannot be what makes seeding write.
    EXPECT_EQ(platform::ReadProfiles().size(), 4u);
}

TEST_F(ProfileCrashTest, APhoneKilledWhileSwitchingHasTheVolumesOfTheProfileInUse) {
    ASSERT_TRUE(platform::SeedProfileRegistry());
    const platform::ProfileEntry meeting{u"Meeting", u"会议", 3};
    const platform::ProfileEntry outdoor{u"Outdoor", u"户外", 4};
    // If both profiles had the same volumes, a half-finished switch would look like a finished one
    // and the test would prove nothing.
    ASSERT_NE(ModelVolumes(meeting.key), ModelVolumes(outdoor.key));
    // Makes one of the two profiles active before the first kill, so even a kill before any switch
    // is done leaves a key the check accepts.
    ASSERT_TRUE(platform::ApplyProfile(meeting));
    const int kills = testing_support::CrashKills(40);
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        bool toOutdoor = i % 2 == 0;
        killed += testing_support::KillDuringStep(
            [&] {
                // The flip comes before the use: in round 0 toOutdoor starts true, so the first
                // switch is to Meeting and the next to Outdoor. Odd rounds begin with Outdoor.
                toOutdoor = !toOutdoor;
                return platform::ApplyProfile(toOutdoor ? outdoor : meeting);
            },
            1 + i % 4, static_cast<std::uint32_t>(i));
        const std::u16string active = platform::ActiveProfileKey();
        ASSERT_TRUE(active == meeting.key || active == outdoor.key);
        // Either profile may be the active one, but the key and all four volumes must belong
        // together. A switch that stored them in separate steps would show one profile's key with
        // the other's volumes.
        ASSERT_EQ(Volumes(), ModelVolumes(active)) << "after kill " << i;
    }
    EXPECT_EQ(killed, kills);
}

}  // namespace
