// The pieces of the two editors that stand without their controls: the profile names of
// the task editor, the sound editor's file list and its volume bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "dialogs/profile_names.h"
#include "dialogs/sound_files.h"
#include "dialogs/volume_bar.h"
#include "mmsystem.h"
#include "platform/kernel/utf_convert.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

// One subkey to create under the profiles key. The order and hasName fields let a case leave a
// value out altogether, which is a different input from storing 0 or an empty string.
struct Profile {
    std::u16string key;
    int order;  // -1: no "Order" value
    std::u16string name;
    bool hasName = true;
};

// ASSERT_EQ returns from this function only, so after a failed create the calling test goes on and
// fails on its own comparison.
void PutProfile(const Profile& p) {
    HKEY hKey = nullptr;
    const std::u16string path = u"ControlPanel\\Profiles\\" + p.key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &hKey, nullptr),
        ERROR_SUCCESS);
    // Order 0 is written like any other number; only a negative one leaves the value out, so
    // "outside 1-5" and "no order" stay separate inputs.
    if (p.order >= 0) RegSetDword(hKey, u"Order", static_cast<DWORD>(p.order));
    if (p.hasName) RegSetString(hKey, u"LocName", p.name.c_str());
    RegCloseKey(hKey);
}

// ReadProfileNames fills the rows from the front and returns how many it used. Only those rows are
// turned into strings, so the uninitialised ones behind them are never read.
std::vector<std::u16string> ProfileNames() {
    WCHAR names[PROFILE_ORDER_MAX][REG_STRING_CHARS];
    const int count = ReadProfileNames(names);
    return std::vector<std::u16string>(names, names + count);
}

class EditorPartsTest : public dialogs_test::DialogsTest {};

struct ProfileCase {
    const char* what;
    std::vector<Profile> profiles;
    std::vector<std::u16string> expected;
};

TEST_F(EditorPartsTest, ProfilesAreListedByOrderOneToFive) {
    // A name of 300 characters is expected to come back empty, not cut short, and its profile
    // still takes a place in the list.
    const std::u16string longName(300, u'长');
    const std::vector<ProfileCase> cases = {
        {"no profiles key", {}, {}},
        {"by order, not by key",
         {{u"A", 3, u"户外"}, {u"B", 1, u"正常"}, {u"C", 2, u"安静"}},
         {u"正常", u"安静", u"户外"}},
        {"a gap moves the later names up",
         {{u"A", 1, u"一"}, {u"B", 2, u"二"}, {u"C", 3, u"三"}, {u"D", 5, u"五"}},
         {u"一", u"二", u"三", u"五"}},
        {"orders outside 1-5 and none are not listed",
         {{u"A", 0, u"零"}, {u"B", 6, u"六"}, {u"C", -1, u"无序"}, {u"D", 4, u"四"}},
         {u"四"}},
        {"the same order twice: the first key", {{u"A", 2, u"甲"}, {u"B", 2, u"乙"}}, {u"甲"}},
        {"no name and a name too long read as empty",
         {{u"A", 1, u"", false}, {u"B", 2, longName}},
         {u"", u""}},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one registry, so the profiles of the case before are removed first;
        // otherwise they would be listed too.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Profiles");
        for (const Profile& p : c.profiles) PutProfile(p);
        EXPECT_EQ(ProfileNames(), c.expected);
    }
}

// A list that only records what it is given.
std::vector<std::u16string> g_added;
// Answers LB_ADDSTRING as a list box does, with the index of the new entry, and copies the text
// because the pointer belongs to the sender. Other messages get the default handling, which window
// creation needs.
LRESULT CALLBACK RecordingListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_ADDSTRING) {
        g_added.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
        return static_cast<LRESULT>(g_added.size() - 1);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<std::u16string> SoundFileEntries() {
    WNDCLASSW cls;
    cls.lpfnWndProc = RecordingListProc;
    cls.lpszClassName = u"RecordingList";
    RegisterClassW(&cls);
    HWND list = CreateWindowExW(0, u"RecordingList", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    // The record is a global that outlives the window, so it is emptied before each fill; a test
    // that fills the list several times would otherwise see the earlier entries again.
    g_added.clear();
    AddSoundFiles(list, LB_ADDSTRING);
    DestroyWindow(list);
    // A class can be unregistered only when no window of it is left, hence after DestroyWindow.
    // Doing it each time lets the next call register the same name again.
    UnregisterClassW(u"RecordingList", nullptr);
    return g_added;
}

std::filesystem::path ReSound(const testing_support::TempDevice& device) {
    return device.programFolder() / "ReSound";
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the next line runs.
void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

TEST_F(EditorPartsTest, TheFileListOffersNoneVibrationReSoundAndTheWindowsWaves) {
    std::filesystem::create_directories(ReSound(Device()));
    Touch(ReSound(Device()) / "Report.wav");
    Touch(ReSound(Device()) / "Alarm.mp3");
    Touch(ReSound(Device()) / "notes.txt");
    // A folder whose name ends in .wav: it is missing from the expected list, so the extension
    // alone does not make an entry.
    std::filesystem::create_directories(ReSound(Device()) / "folder.wav");
    std::filesystem::create_directories(Device().fs() / "Windows");
    Touch(Device().fs() / "Windows" / "Ring.wav");
    std::vector<std::u16string> entries;
    OnProgram([&] { entries = SoundFileEntries(); });
    // The order counts: the two fixed entries, then ReSound, then Windows. Alarm.mp3 comes before
    // Report.wav although it was created after it, and notes.txt is left out.
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"无", u"振动", u"ReSound\\Alarm.mp3",
                                                    u"ReSound\\Report.wav", u"Windows\\Ring.wav"}));
}

TEST_F(EditorPartsTest, AMissingReSoundFolderAndOverlongNamesLeaveTheRest) {
    std::filesystem::remove_all(ReSound(Device()));
    std::vector<std::u16string> entries;
    OnProgram([&] { entries = SoundFileEntries(); });
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], u"无");
    EXPECT_EQ(entries[1], u"振动");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // entry begins with the prefix. The number of Windows waves is left open.
    for (std::size_t i = 2; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].rfind(u"Windows\\", 0), 0u);

    // 251 characters and ".wav": "ReSound\" makes 263, more than a stored value holds.
    std::filesystem::create_directories(ReSound(Device()));
    Touch(ReSound(Device()) / (std::string(251, 'a') + ".wav"));
    Touch(ReSound(Device()) / "Report.wav");
    OnProgram([&] { entries = SoundFileEntries(); });
    EXPECT_EQ(std::count(entries.begin(), entries.end(), u"ReSound\\Report.wav"), 1);
    // Below 260 rather than up to it, so that the terminating null still fits in 260 characters.
    for (const auto& e : entries) EXPECT_LT(e.size(), 260u);

    // A folder of 2000 files: every one is offered.
    const std::size_t shown = entries.size();
    // The earlier count already holds the fixed entries, Report.wav and the Windows waves, so
    // exactly 2000 must be added to it.
    for (int i = 0; i < 2000; ++i) Touch(ReSound(Device()) / ("S" + std::to_string(i) + ".wav"));
    OnProgram([&] { entries = SoundFileEntries(); });
    EXPECT_EQ(entries.size(), shown + 2000);
}

TEST_F(EditorPartsTest, TheVolumeReadsAsAPercentage) {
    // Only the low word counts: 65536 has a low word of 0 and reads as 0, and 0x80008000 has 32768
    // there, which is 50 % of 65535. The value 13107 is exactly a fifth.
    const struct {
        DWORD volume;
        int percent;
    } cases[] = {
        {0, 0},     {65535, 100},      {32768, 50},      {13107, 20},
        {65536, 0}, {0xFFFFFFFF, 100}, {0x80008000, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(VolumePercent(c.volume), c.percent) << c.volume;
}

TEST_F(EditorPartsTest, TheBarIsShadedFromTheButtonFace) {
    const COLORREF base = RGB(240, 150, 30);
    // Short bar: 8 a line darker (240/30) for ten lines, 9 (240/25) for six, 16 lighter.
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 20, 0)), 232);
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 20, 9)), 160);
    // Six steps of 9 follow from there: 160 - 54 = 106.
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 20, 15)), 106);
    // Four steps of 16 back up: 106 + 64 = 170.
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 20, 19)), 170);
    // 30/25 is 1, and no component goes below 0 or above 255.
    EXPECT_EQ(GetBValue(VolumeBarLineColor(base, 20, 15)), 30 - 10 - 6);
    // The lighter step grows with the component: 255 gives 17, as 255 / 15, where 240 gave 16.
    EXPECT_EQ(GetRValue(VolumeBarLineColor(RGB(255, 0, 0), 20, 19)),
              GetRValue(VolumeBarLineColor(RGB(255, 0, 0), 20, 15)) + 4 * 17);
    // Tall bar: 6 a line darker to line 17, 102 to 20, 108 at 21, then lighter again.
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 40, 17)), 240 - 102);
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 40, 20)), 240 - 102);
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 40, 21)), 240 - 108);
    EXPECT_EQ(GetRValue(VolumeBarLineColor(base, 40, 39)), 240);
    // The tall bar takes the same 108 from every component, so a blue of 30 would fall below zero
    // and is held at 0.
    EXPECT_EQ(GetBValue(VolumeBarLineColor(base, 40, 21)), 0);
}

// The bar's height follows the window's: 20 lines up to 320 pixels, 40 above.
TEST_F(EditorPartsTest, TheBarIsTwentyLinesUpTo320PixelsAndFortyAbove) {
    for (const int height : {320, 321}) {
        SCOPED_TRACE(height);
        // PaintVolumeBar is given no volume, so the level has to be set on the device before
        // painting. Half of the 200 pixels makes columns 0 to 99 the drawn ones.
        waveOutSetVolume(nullptr, 0x80008000);  // 50 %
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // The bitmap is made from the screen's context, not the new memory one, which starts with
        // a monochrome bitmap and would give a monochrome copy.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, 200, height};
        // White marks the pixels the bar must leave alone; the checks above the bar and right of
        // it look for it.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PaintVolumeBar(dc, 200, height);
        const int lines = height <= 320 ? 20 : 40;
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(GetPixel(dc, 0, height - lines), VolumeBarLineColor(face, lines, 0));
        EXPECT_EQ(GetPixel(dc, 0, height - 1), VolumeBarLineColor(face, lines, lines - 1));
        EXPECT_EQ(GetPixel(dc, 0, height - lines - 1), RGB(255, 255, 255));
        // Half the width is drawn, the rest is left as it was.
        EXPECT_EQ(GetPixel(dc, 99, height - 1), VolumeBarLineColor(face, lines, lines - 1));
        EXPECT_EQ(GetPixel(dc, 100, height - 1), RGB(255, 255, 255));
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

}  // namespace
