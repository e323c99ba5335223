// PlaySoundW, the vibrator and the profiles' category volumes.
#include <gtest/gtest.h>

#include "mmsystem.h"
#include "platform/hardware/current_model.h"
#include "platform/mm/sound_categories.h"
#include "platform/mm/system_sound.h"
#include "platform/mm/wave_output.h"
#include "sound_test_support.h"
#include "testing/temp_device.h"
#include "vibrate.h"
#include "winbase.h"
#include "winreg.h"

namespace {

using sound_test::WavBytes;

class PlaySoundTest : public sound_test::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        const auto windows = device_.fs() / "Windows";
        sound_test::WriteFile(windows / "Beep.wav", WavBytes(22050, 1, 16, 11025, 3000));  // 0.5 s
        sound_test::WriteFile(windows / "Default.wav", WavBytes(8000, 1, 8, 2000, 200));   // 0.25 s
        sound_test::WriteFile(windows / "Text.wav", "not a sound at all");
    }
    void TearDown() override {
        // The base TearDown expects no open wave stream, so a sound still playing or looping has
        // to be stopped before it runs.
        PlaySoundW(nullptr, nullptr, 0);
        VibrateStop();
        Sleep(10000);  // lets every time-out thread end
        SoundTest::TearDown();
    }

    testing_support::TempDevice device_;
    sound_test::EventRecorder events_;
};

TEST_F(PlaySoundTest, ASynchronousSoundReturnsWhenItHasPlayed) {
    EXPECT_TRUE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_FILENAME | SND_SYNC));
    // The clock starts at 0 and 11025 frames at 22050 Hz last 500 ms, so a call that blocks to the
    // end returns at 500.
    EXPECT_EQ(GetTickCount(), 500u);
    // A bare name is a sound of the system folder, with or without its extension.
    EXPECT_TRUE(PlaySoundW(u"beep", nullptr, SND_SYNC));
    EXPECT_EQ(GetTickCount(), 1000u);
    // The logged path keeps the caller's spelling: the bare name gets the folder and the extension
    // added, but not the capital of the file on disk.
    EXPECT_EQ(events_.Lines("sound"),
              (std::vector<std::string>{R"({"file":"\\Windows\\Beep.wav","ms":0})",
                                        R"({"file":"\\Windows\\beep.wav","ms":500})"}));
}

TEST_F(PlaySoundTest, AnAsynchronousSoundEndsWithTheNextOrAStop) {
    EXPECT_TRUE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_TRUE(platform::SystemSound::Instance().Playing());
    // SND_NOSTOP will not cut it off.
    EXPECT_FALSE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_ASYNC | SND_NOSTOP));
    Sleep(100);
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_FALSE(platform::SystemSound::Instance().Playing());
    EXPECT_TRUE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_ASYNC | SND_NOSTOP));
    // Started at 100 and 500 ms long, the sound ends by itself at 600; the clock stands at 700
    // after this wait.
    Sleep(600);
    EXPECT_FALSE(platform::SystemSound::Instance().Playing());
    // The refused call is logged too, which gives two lines at 0. The stop shows as a null file at
    // 100, and the natural end at 600 adds no line.
    EXPECT_EQ(
        events_.Lines("sound"),
        (std::vector<std::string>{
            R"({"file":"\\Windows\\Beep.wav","ms":0})", R"({"file":"\\Windows\\Beep.wav","ms":0})",
            R"({"file":null,"ms":100})", R"({"file":"\\Windows\\Beep.wav","ms":100})"}));
}

TEST_F(PlaySoundTest, ALoopPlaysOnUntilStopped) {
    EXPECT_FALSE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_LOOP));  // needs SND_ASYNC
    EXPECT_TRUE(PlaySoundW(u"\\Windows\\Beep.wav", nullptr, SND_ASYNC | SND_LOOP));
    Sleep(5000);
    EXPECT_TRUE(platform::SystemSound::Instance().Playing());
    std::vector<std::int16_t> frame(1);
    // 4900 ms lies in the tenth pass of the 500 ms sound (4500 to 5000), so a sample of 3000 there
    // shows that it really repeats.
    platform::WaveOutput::Instance().Render(platform::WaveOutput::FrameAt(4900), frame);
    EXPECT_EQ(frame[0], 3000);
    PlaySoundW(nullptr, nullptr, 0);
    EXPECT_FALSE(platform::SystemSound::Instance().Playing());
}

TEST_F(PlaySoundTest, ASoundThatCannotPlayGivesTheDefaultOrNothing) {
    // The names stand for a missing file, a file that is not a WAV, a folder, and an alias name
    // passed as a file name.
    const struct {
        const char16_t* name;
    } cases[] = {
        {u"\\Windows\\Missing.wav"}, {u"\\Windows\\Text.wav"}, {u"\\Windows"}, {u"SystemDefault"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(PlaySoundW(c.name, nullptr, SND_FILENAME | SND_NODEFAULT)) << static_cast<int>(c.name[1]);
        const DWORD start = GetTickCount();
        // Without SND_ASYNC the call blocks, so the elapsed time tells which sound was played:
        // 2000 frames at 8000 Hz are 250 ms.
        EXPECT_TRUE(PlaySoundW(c.name, nullptr, SND_FILENAME));
        EXPECT_EQ(GetTickCount() - start, 250u);  // Default.wav played instead
    }
    EXPECT_FALSE(PlaySoundW(u"SystemDefault", nullptr, SND_ALIAS | SND_NODEFAULT));
}

TEST_F(PlaySoundTest, TheVibratorLogsWhenItStartsAndStops) {
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, INFINITE), S_OK);
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, INFINITE), S_OK);  // on already: no new event
    Sleep(2000);
    EXPECT_EQ(VibrateStop(), S_OK);
    EXPECT_EQ(VibrateStop(), S_OK);
    // With a time-out it stops by itself, unless started again meanwhile.
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, 500), S_OK);
    Sleep(1000);
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, 500), S_OK);
    Sleep(300);
    // This replaces the time-out that would have stopped it at 3500. The vibrator is already on,
    // so nothing is logged until the stop at 4300.
    EXPECT_EQ(Vibrate(0, nullptr, TRUE, INFINITE), S_OK);
    Sleep(1000);
    VibrateStop();
    // A pattern that does not repeat ends after its notes.
    const VIBRATENOTE notes[] = {{1, 0, 100}, {0, 0, 150}};
    EXPECT_EQ(Vibrate(2, notes, FALSE, INFINITE), S_OK);
    Sleep(1000);
    // A count of one with no note array is refused and leaves no event, while a count of 0 with a
    // null array was accepted above.
    EXPECT_EQ(Vibrate(1, nullptr, TRUE, INFINITE), E_INVALIDARG);
    EXPECT_EQ(events_.Lines("vibrate"),
              (std::vector<std::string>{R"({"on":true,"ms":0})", R"({"on":false,"ms":2000})",
                                        R"({"on":true,"ms":2000})", R"({"on":false,"ms":2500})",
                                        R"({"on":true,"ms":3000})", R"({"on":false,"ms":4300})",
                                        R"({"on":true,"ms":4300})", R"({"on":false,"ms":4550})"}));
}

// The result 0xDEAD lies outside the volumes expected here (0 to 5), so a key that cannot be
// opened shows up as a plain mismatch.
DWORD InitVol(LPCWSTR key) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, 0, &hKey) != ERROR_SUCCESS) return 0xDEAD;
    DWORD value = 0xDEAD, size = sizeof value, type = 0;
    RegQueryValueExW(hKey, u"InitVol", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(hKey);
    return value;
}

TEST_F(PlaySoundTest, TheCategoryVolumesComeFromTheActiveProfile) {
    platform::DeviceModel model = platform::CurrentModel();
    model.activeProfile = u"meeting";  // names compare without regard to case
    // The edit above touches only the local copy; it has to be made current before the volumes are
    // seeded from the active profile.
    platform::SetCurrentModel(model);
    // A value the user has set already is kept; the spelling of the key does not matter.
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ConTrolPanel\\SoundCategories\\Ring", 0, nullptr,
                              0, 0, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    const DWORD four = 4;
    RegSetValueExW(hKey, u"InitVol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&four), 4);
    RegCloseKey(hKey);

    // Seeding leaves the 4 under Ring alone, while the other three categories take the profile's
    // numbers 2, 1 and 0.
    EXPECT_TRUE(platform::SeedSoundCategoryVolumes());
    EXPECT_EQ(InitVol(u"ControlPanel\\SoundCategories\\Ring"), 4u);
    EXPECT_EQ(InitVol(u"ControlPanel\\SoundCategories\\Alarm"), 2u);
    EXPECT_EQ(InitVol(u"ControlPanel\\SoundCategories\\Notification"), 1u);
    EXPECT_EQ(InitVol(u"ControlPanel\\SoundCategories\\System"), 0u);

    // Unlike seeding, this call replaces values that are already there, so Ring goes from 4 to 5.
    // The index counts from zero and picks the fourth profile.
    EXPECT_TRUE(platform::WriteSoundCategoryVolumes(model.profiles.at(3)));  // 户外: all 5
    for (LPCWSTR key :
         {u"ControlPanel\\SoundCategories\\Ring", u"ControlPanel\\SoundCategories\\Alarm",
          u"ControlPanel\\SoundCategories\\Notification",
          u"ControlPanel\\SoundCategories\\System"}) {
        EXPECT_EQ(InitVol(key), 5u);
    }
}

}  // namespace
