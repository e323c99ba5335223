// The countdown before a timed action: ten seconds counted in very large type, its sound or
// a two-second vibration, the answer on each of its three ways out, and the saved volume
// given back on each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/count_dlg.h"
#include "mmsystem.h"
#include "sound/sound_fixture.h"
#include "testing/golden_image.h"

namespace {

using sound_testing::AudioFiles;
using sound_testing::EventMs;

// Every text the number is given, as it is given (on the program thread).
std::vector<std::u16string> g_numbers;
// The number control's own window procedure. It has to be stored before RecordNumber is installed,
// because RecordNumber passes each message on to it.
WNDPROC g_staticProc = nullptr;
LRESULT CALLBACK RecordNumber(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The text is copied into a string at once, since the pointer in lParam belongs to the sender
    // and need not outlive the message.
    if (message == WM_SETTEXT) g_numbers.push_back(reinterpret_cast<LPCWSTR>(lParam));
    return CallWindowProcW(g_staticProc, hwnd, message, wParam, lParam);
}

class CountDialogTest : public sound_testing::SoundPhoneTest {
protected:
    // Starts the modal dialog on the program thread and returns once it is visible. DoModal is
    // still running then and uses members of the fixture, so a test has to end the dialog and call
    // WaitProgram before it reads result_ or finishes.
    HWND Open(const char16_t* caption = u"重启") {
        waveOutSetVolume(nullptr, kSaved);
        // The dialog is given a pointer to this text for as long as it runs, which is longer than
        // Open does, so the text is kept in the fixture.
        caption_ = caption;
        StartOnProgram([this] {
            CCountDlg dlg;
            result_ = dlg.DoModal(nullptr, caption_.c_str());
        });
        // The title is matched whole, with the space at its end.
        HWND count = WaitForDialog(u"倒计时 ");
        opened_ = ShownMs("倒计时 ");
        return count;
    }
    static std::u16string Text(HWND count, int id) {
        WCHAR text[64] = {};
        GetDlgItemTextW(count, id, text, 64);
        return text;
    }
    DWORD Volume() {
        DWORD volume = 0;
        waveOutGetVolume(nullptr, &volume);
        return volume;
    }

    // Differs from 0, the level the countdown applies by default, so a volume given back cannot be
    // mistaken for the countdown's own.
    static constexpr DWORD kSaved = 0x00005555;
    std::u16string caption_;
    // Neither TRUE nor FALSE, so a DoModal that has not returned yet cannot pass for an answer.
    BOOL result_ = -1;
    long opened_ = 0;
};

TEST_F(CountDialogTest, CountsDownFromTenAndCarriesTheActionOutAtZero) {
    HWND count = Open();
    ASSERT_NE(count, nullptr);
    // "10" is already on the screen before the number control is hooked, so the recorded list
    // begins with "09".
    g_numbers.clear();
    g_staticProc =
        reinterpret_cast<WNDPROC>(GetWindowLongW(GetDlgItem(count, IDC_COUNT_NUMBER), GWL_WNDPROC));
    SetWindowLongW(GetDlgItem(count, IDC_COUNT_NUMBER), GWL_WNDPROC,
                   reinterpret_cast<LONG_PTR>(&RecordNumber));
    EXPECT_EQ(Text(count, IDC_COUNT_CAPTION), u"重启");
    // Volume mode 1 by default: level 0.
    EXPECT_EQ(Volume(), 0u);
    const std::u16string expected[] = {u"10", u"09", u"08", u"07", u"06",
                                       u"05", u"04", u"03", u"02", u"01"};
    // Half a second of offset puts the readings at about 0.5, 1.5 and so on up to 9.5 s, in the
    // middle of each number's second and away from its change.
    Wait(500);
    for (const std::u16string& number : expected) {
        EXPECT_EQ(Text(count, IDC_COUNT_NUMBER), number);
        Wait(1000);
    }
    // The last wait in the loop ends at about 10.5 s. By then the count has reached zero and the
    // dialog closes without a key.
    WaitProgram();
    EXPECT_EQ(result_, TRUE);
    EXPECT_FALSE(IsWindow(count));
    // 00 is the last number shown, for the moment before the dialog closes.
    EXPECT_EQ(g_numbers, (std::vector<std::u16string>{u"09", u"08", u"07", u"06", u"05", u"04",
                                                      u"03", u"02", u"01", u"00"}));
    // Without a stored sound the countdown plays Remind.wav, once.
    EXPECT_EQ(AudioFiles(Events("audio"), "play"),
              (std::vector<std::string>{"ReSound\\Remind.wav"}));
    const auto volumes = Events("volume");
    ASSERT_FALSE(volumes.empty());
    // The last volume event is the giving back, exactly ten seconds after the dialog was shown.
    EXPECT_EQ(volumes.back()["value"], kSaved);
    EXPECT_EQ(EventMs(volumes.back()) - opened_, 10000);
}

TEST_F(CountDialogTest, TheSoftKeysAnswerAtOnceAndGiveTheVolumeBack) {
    const struct Case {
        UINT key;
        BOOL result;
    } cases[] = {{VK_TSOFT1, TRUE}, {VK_TSOFT2, FALSE}};  // "立即执行", "停止执行"
    for (const Case& c : cases) {
        // Longer than the 1.5 s before the key is pressed, so the sound is still playing and there
        // is something to stop.
        SetSetting(u"AudioCount", std::u16string(u"ReSound\\Report.wav"));  // 2.15 s
        // Both passes write to the same log, so the stops are counted from here: 0 to 1 in the
        // first pass, 1 to 2 in the second.
        const std::size_t stops = AudioFiles(Events("audio"), "stop").size();
        HWND count = Open(u"飞行");
        ASSERT_NE(count, nullptr);
        Wait(1500);
        EXPECT_EQ(Text(count, IDC_COUNT_NUMBER), u"09");
        Key(c.key);
        WaitProgram();
        EXPECT_EQ(result_, c.result);
        EXPECT_FALSE(IsWindow(count));
        EXPECT_EQ(AudioFiles(Events("audio"), "stop").size(), stops + 1)
            << "the countdown sound stops";
        EXPECT_EQ(Volume(), kSaved);
    }
}

TEST_F(CountDialogTest, WithVolumeModeVibrateItVibratesTwoSecondsWhileTheCountGoesOn) {
    SetSetting(u"VolumeCount", 0);
    HWND count = Open();
    ASSERT_NE(count, nullptr);
    // At 3.5 s the vibration has been over for 1.5 s, and the fourth number, "07", stands from 3
    // to 4 s.
    Wait(3500);
    ASSERT_TRUE(IsWindow(count));
    const auto v = Events("vibrate");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0]["on"].get<bool>());
    EXPECT_EQ(EventMs(v[0]) - opened_, 0);
    EXPECT_FALSE(v[1]["on"].get<bool>());
    EXPECT_EQ(EventMs(v[1]) - opened_, 2000);
    EXPECT_EQ(Text(count, IDC_COUNT_NUMBER), u"07");
    EXPECT_TRUE(Events("audio").empty());
    PostMessageW(count, WM_COMMAND, IDM_STOP_EXECUTE, 0);
    WaitProgram();
    EXPECT_EQ(result_, FALSE);
    EXPECT_EQ(Volume(), kSaved);
}

TEST_F(CountDialogTest, ExecutingNowStopsTheVibrationAtOnce) {
    // Here the vibration comes from the stored sound value, while the volume mode keeps its
    // default.
    SetSetting(u"AudioCount", std::u16string(u"振动"));
    HWND count = Open();
    ASSERT_NE(count, nullptr);
    Wait(700);
    // At 0.7 s the two seconds of vibration are not over, so an end at exactly this time can only
    // come from the command.
    const long executed = NowMs();
    PostMessageW(count, WM_COMMAND, IDM_EXECUTE_NOW, 0);
    WaitProgram();
    EXPECT_EQ(result_, TRUE);
    const auto v = Events("vibrate");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FALSE(v[1]["on"].get<bool>());
    EXPECT_EQ(EventMs(v[1]), executed);
}

// The caption in the upper half, the number in the lower, 40 pixels apart.
TEST_F(CountDialogTest, TheTwoTextsShareTheClientArea) {
    HWND count = Open();
    ASSERT_NE(count, nullptr);
    RECT client;
    GetClientRect(count, &client);
    const int h = client.bottom;
    // GetWindowRect answers in screen coordinates. Subtracting the client area's origin on the
    // screen makes the tops relative to the client area.
    POINT origin = {0, 0};
    ClientToScreen(count, &origin);
    RECT caption, number;
    GetWindowRect(GetDlgItem(count, IDC_COUNT_CAPTION), &caption);
    GetWindowRect(GetDlgItem(count, IDC_COUNT_NUMBER), &number);
    EXPECT_EQ(caption.top - origin.y, 20);
    EXPECT_EQ(caption.bottom - caption.top, h / 2 - 20);
    // With h = 200 the caption runs from 20 to 100 and the number starts at 120.
    EXPECT_EQ(number.top - origin.y, h / 2 + 20);
    EXPECT_EQ(number.right - number.left, client.right);
    PostMessageW(count, WM_COMMAND, IDM_STOP_EXECUTE, 0);
    WaitProgram();
}

struct Screen {
    int width, height;
};
// Test names may hold only letters, digits and underscores, hence "176x220".
std::string ScreenName(const ::testing::TestParamInfo<Screen>& screen) {
    return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
}
class CountScreenTest : public CountDialogTest, public ::testing::WithParamInterface<Screen> {
protected:
    // SetUp reads this before it starts the shell, so the whole phone comes up in the size under
    // test.
    SIZE Screen() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(CountScreenTest, LooksAsOnThePhone) {
    HWND count = Open(u"关机");
    ASSERT_NE(count, nullptr);
    // In the middle of the second number, so the picture does not depend on a change of number.
    Wait(1500);  // "09"
    const std::string name =
        "countdown_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    EXPECT_TRUE(testing_support::MatchesGolden(
        Screenshot(), testing_support::SourceTestPath("sound/golden/" + name + ".png")));
    PostMessageW(count, WM_COMMAND, IDM_STOP_EXECUTE, 0);
    WaitProgram();
}

// Each size needs a golden picture of its own, such as countdown_176x220.png, so a new size here
// needs a new file there.
INSTANTIATE_TEST_SUITE_P(Screens, CountScreenTest,
                         ::testing::Values(Screen{176, 220}, Screen{240, 320}, Screen{320, 240}),
                         ScreenName);

}  // namespace
