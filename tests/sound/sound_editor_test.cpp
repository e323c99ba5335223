// The sound editor on a phone with what it ships: the category's labels and current
// choices, the stored file found by its beginning, the preview a second after the last move,
// the vibration preview, and what OK and Cancel store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "dialogs/vol_dlg.h"
#include "mmsystem.h"
#include "platform/hardware/current_model.h"
#include "platform/user/window_dump.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "sound/event_sounds.h"
#include "sound/sound_fixture.h"
#include "testing/golden_image.h"

namespace {

using sound_testing::AudioFiles;
using sound_testing::EventMs;

// The trailing space belongs to the title, and WaitForDialog matches the title exactly.
#define TITLE u"声音编辑 "

template <typename T>
LPARAM Lp(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

// The phone's focus, whichever thread holds it.
HWND Focus() {
    // The dump holds the handle as a number, or null when no window has the focus.
    const auto focus = platform::DumpWindowTree()["focus"];
    return focus.is_null() ? nullptr : reinterpret_cast<HWND>(focus.get<std::uintptr_t>());
}

std::u16string Text(HWND dlg, int id) {
    WCHAR text[512] = {};
    GetDlgItemTextW(dlg, id, text, 512);
    return text;
}

// Without a selection CB_GETCURSEL gives CB_ERR, which is below zero, and the result is an empty
// string. CB_GETLBTEXT is told no buffer size, so an entry must fit 259 characters and its
// terminator.
std::u16string SelectedText(HWND combo) {
    const LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    WCHAR text[260] = {};
    if (sel >= 0) SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), Lp(text));
    return text;
}

// A failed read gives "(none)", so a value that was never stored differs from one stored empty.
std::u16string StoredString(const char16_t* name) {
    HKEY hKey = OpenSettingsKey();
    WCHAR text[REG_STRING_CHARS];
    const LONG rc = RegGetString(hKey, name, text, nullptr);
    RegCloseKey(hKey);
    return rc == ERROR_SUCCESS ? std::u16string(text) : u"(none)";
}

// 0xDEAD stands for an absent value. Zero could not, because row 0 is stored as 0.
DWORD StoredDword(const char16_t* name) {
    HKEY hKey = OpenSettingsKey();
    DWORD value = 0xDEAD;
    RegGetDword(hKey, name, &value, 0xDEAD);
    RegCloseKey(hKey);
    return value;
}

// Open runs the modal dialog on the program thread and returns while it is still up. Ok or Cancel
// must end it before the next Open and before a test reads what was stored, since both wait for
// that thread's work to finish.
class SoundEditorTest : public sound_testing::SoundPhoneTest {
protected:
    HWND Open(int sound) {
        // The row is captured by value because the dialog is still running after Open has
        // returned.
        StartOnProgram([sound] {
            CVolDlg dlg;
            dlg.DoModal(nullptr, sound);
        });
        return WaitForDialog(TITLE);
    }
    void Ok() {
        Key(VK_TSOFT1);
        WaitProgram();
    }
    void Cancel() {
        Key(VK_TSOFT2);
        WaitProgram();
    }
    // A move of the file list to the entry beginning with `prefix`, as a key would make it.
    static void ChooseFile(HWND dlg, const char16_t* prefix) {
        HWND files = GetDlgItem(dlg, IDC_SOUND_COMBO);
        // Minus one starts the search at the first entry. CB_FINDSTRING ignores case and needs
        // only the beginning of the entry.
        const LRESULT index =
            SendMessageW(files, CB_FINDSTRING, static_cast<WPARAM>(-1), Lp(prefix));
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_GE(index, 0) << "no entry for the file";
        SendMessageW(files, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a key would cause is
        // sent by hand. The preview depends on it.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_SOUND_COMBO, CBN_SELCHANGE), Lp(files));
    }
    // No notification is sent here, so the tests count on OK reading the row from the list itself.
    static void ChooseVolume(HWND dlg, int row) {
        SendDlgItemMessageW(dlg, IDC_VOL_COMBO, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
};

class SoundEditorScreenTest : public SoundEditorTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE Screen() const override { return GetParam(); }
};

TEST_P(SoundEditorScreenTest, TheHourlyRowShowsItsPreludeAndTheProfilesSystemVolume) {
    // The low word is the left channel and the high word the right; 0xC000 is 49152 of 65535.
    waveOutSetVolume(nullptr, 0xC000C000);  // 75 %
    HWND dlg = Open(ES_REPORT);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg, IDC_VOL_LABEL), u"整点音量：");
    EXPECT_EQ(Text(dlg, IDC_SOUND_LABEL), u"整点前奏声音：");
    EXPECT_EQ(
        Text(dlg, IDC_VOL_HINT),
        u"音量->振动:\n表示前奏和报时变成2秒振动\n前奏声音->振动:\n表示只有前奏音变成2秒振动");
    // Rows count from zero, so 11 is the last of the twelve.
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_VOL_COMBO, CB_GETCURSEL, 0, 0), 11);
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_VOL_COMBO, CB_GETCOUNT, 0, 0), 12);
    EXPECT_EQ(SelectedText(GetDlgItem(dlg, IDC_SOUND_COMBO)), u"ReSound\\Report.wav");
    EXPECT_EQ(Focus(), GetDlgItem(dlg, IDC_VOL_COMBO));
    const std::string name =
        "sound_editor_" + std::to_string(GetParam().cx) + "x" + std::to_string(GetParam().cy);
    EXPECT_TRUE(testing_support::MatchesGolden(
        Screenshot(), testing_support::SourceTestPath("sound/golden/" + name + ".png")));
    Cancel();
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundEditorScreenTest,
                         ::testing::Values(SIZE{176, 220}, SIZE{240, 320}, SIZE{320, 240}),
                         [](const auto& screen) {
                             // A test name may hold only letters, digits and underscores, so the
                             // sizes are joined as "176x220".
                             return std::to_string(screen.param.cx) + "x" +
                                    std::to_string(screen.param.cy);
                         });

// The stored value is looked for by its beginning, case ignored, "无" last; what matches
// nothing shows as "无". An empty value looks for the category's default.
TEST_F(SoundEditorTest, TheStoredFileIsFoundByItsBeginning) {
    const struct {
        const char16_t* stored;  // nullptr: never stored
        const char16_t* shown;
    } cases[] = {
        {nullptr, u"ReSound\\Count.wav"},
        {u"resound\\REMIND", u"ReSound\\Remind.wav"},
        {u"Windows\\Ring.wav", u"Windows\\Ring.wav"},
        {u"振动", u"振动"},
        {u"ReSound\\Gone.wav", u"无"},
        {u"", u"ReSound\\Count.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);  // the case's index
        HKEY hKey = OpenSettingsKey();
        // The value is deleted for nullptr, since writing an empty one would test a different row
        // of the table.
        if (c.stored != nullptr)
            RegSetString(hKey, u"AudioCount", c.stored);
        else
            RegDeleteValueW(hKey, u"AudioCount");
        RegCloseKey(hKey);
        HWND dlg = Open(ES_COUNT);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(SelectedText(GetDlgItem(dlg, IDC_SOUND_COMBO)), c.shown);
        Cancel();
    }
}

TEST_F(SoundEditorTest, OkStoresTheRowAndTheFileCancelNothing) {
    HWND dlg = Open(ES_ALARM);
    ASSERT_NE(dlg, nullptr);
    // Nothing is stored for the alarm yet, so this is its default: row 9, the profile's alarm
    // volume.
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_VOL_COMBO, CB_GETCURSEL, 0, 0), 9);
    ChooseVolume(dlg, 3);
    ChooseFile(dlg, u"ReSound\\Bell.mp3");
    Cancel();
    // Both fallbacks show that Cancel wrote no value at all, not merely that it kept an old one.
    EXPECT_EQ(StoredString(u"AudioAlarm"), u"(none)");
    EXPECT_EQ(StoredDword(u"VolumeAlarm"), 0xDEADu);

    dlg = Open(ES_ALARM);
    ASSERT_NE(dlg, nullptr);
    ChooseVolume(dlg, 0);
    ChooseFile(dlg, u"无");
    Ok();
    EXPECT_EQ(StoredString(u"AudioAlarm"), u"无");
    EXPECT_EQ(StoredDword(u"VolumeAlarm"), 0u);
}

// A volume mode past the list shows no row and is stored again as it was; a row the user
// picks replaces it.
TEST_F(SoundEditorTest, AVolumeModePastTheListIsKeptUnlessChanged) {
    // The last row is 11, so 15 has no entry to select and the list reports CB_ERR.
    SetSetting(u"VolumeHalf", 15);
    HWND dlg = Open(ES_HALF);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_VOL_COMBO, CB_GETCURSEL, 0, 0), CB_ERR);
    Ok();
    EXPECT_EQ(StoredDword(u"VolumeHalf"), 15u);
    // OK stores the file shown even when the user never touched it, here the category's default.
    EXPECT_EQ(StoredString(u"AudioHalf"), u"ReSound\\Remind.wav");
    dlg = Open(ES_HALF);
    ASSERT_NE(dlg, nullptr);
    ChooseVolume(dlg, 4);
    Ok();
    EXPECT_EQ(StoredDword(u"VolumeHalf"), 4u);
}

// Moving through three files quickly previews the last only, a second after the move.
TEST_F(SoundEditorTest, OnlyTheFileStoppedOnIsPreviewedASecondLater) {
    HWND dlg = Open(ES_REPORT);
    ASSERT_NE(dlg, nullptr);
    ChooseFile(dlg, u"ReSound\\Alarm.wav");
    // The moves come at 0, 300 and 600 ms. Were the delay not restarted by each move, the first
    // would run out at 1000, only 400 ms after the last one, and the lower bound below would fail.
    Wait(300);
    ChooseFile(dlg, u"ReSound\\Bell.mp3");
    Wait(300);
    ChooseFile(dlg, u"ReSound\\Orlivan.wav");
    const long moved = NowMs();
    Wait(1500);
    const auto plays = Events("audio");
    std::vector<nlohmann::json> started;
    for (const auto& e : plays)
        if (e["action"] == "play") started.push_back(e);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(AudioFiles(started, "play"), (std::vector<std::string>{"ReSound\\Orlivan.wav"}));
    EXPECT_GE(EventMs(started[0]) - moved, 1000);
    EXPECT_LT(EventMs(started[0]) - moved, 1100);
    Cancel();
}

// "振动" vibrates for two seconds; another move within them stops it at once.
TEST_F(SoundEditorTest, VibrationPreviewsForTwoSecondsAndStopsOnTheNextMove) {
    HWND dlg = Open(ES_REPORT);
    ASSERT_NE(dlg, nullptr);
    ChooseFile(dlg, u"振动");
    // The preview starts about 1000 ms after the move, so the vibration is already on at 1100. The
    // next wait ends at about 3600, well past the switch-off near 3000.
    Wait(1100);
    const long on = NowMs();
    Wait(2500);
    auto vibrations = Events("vibrate");
    ASSERT_EQ(vibrations.size(), 2u);
    EXPECT_EQ(vibrations[0]["on"], true);
    EXPECT_EQ(vibrations[1]["on"], false);
    EXPECT_EQ(EventMs(vibrations[1]) - EventMs(vibrations[0]), 2000);
    EXPECT_LE(EventMs(vibrations[0]), on);

    ChooseFile(dlg, u"振动");
    // At 1500 ms the vibration has run for about 500 of its 2000 ms, so the next move falls inside
    // it. The list of events still holds the first round's two, which makes four in all.
    Wait(1500);
    ChooseFile(dlg, u"无");
    const long moved = NowMs();
    Wait(10);
    vibrations = Events("vibrate");
    ASSERT_EQ(vibrations.size(), 4u);
    EXPECT_EQ(vibrations[3]["on"], false);
    EXPECT_LE(EventMs(vibrations[3]), moved + 10);
    // This outlasts both the one-second delay after choosing "无" and the rest of the interrupted
    // vibration.
    Wait(2000);
    EXPECT_EQ(Events("audio").size(), 0u) << "\"无\" plays nothing";
    Cancel();
}

// The older phone uses the spinners: list boxes with their up-downs in place of the lists.
TEST_F(SoundEditorTest, OlderSystemsUseTheSpinners) {
    // The model is changed before Open, so that the dialog is created on the older system.
    platform::DeviceModel model = platform::CurrentModel();
    model.os.major = 4;
    platform::SetCurrentModel(model);
    HWND dlg = Open(ES_ORLIVAN);
    ASSERT_NE(dlg, nullptr);
    for (int id : {IDC_VOL_LIST, IDC_VOL_SPIN, IDC_SOUND_LIST, IDC_SOUND_SPIN})
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, id))) << id;
    for (int id : {IDC_VOL_COMBO, IDC_SOUND_COMBO})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, id))) << id;
    // Row 6 is "音量5", as row 0 is "振动" and the fixed levels start at row 1.
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_VOL_LIST, LB_GETCURSEL, 0, 0), 6);
    WCHAR text[260] = {};
    const LRESULT sel = SendDlgItemMessageW(dlg, IDC_SOUND_LIST, LB_GETCURSEL, 0, 0);
    SendDlgItemMessageW(dlg, IDC_SOUND_LIST, LB_GETTEXT, static_cast<WPARAM>(sel), Lp(text));
    EXPECT_EQ(std::u16string(text), u"ReSound\\Orlivan.wav");
    EXPECT_EQ(Focus(), GetDlgItem(dlg, IDC_VOL_LIST));
    Cancel();
}

}  // namespace
