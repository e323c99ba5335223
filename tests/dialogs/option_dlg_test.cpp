// The task editor on the phone: what it shows for a slot, what each type shows, what OK
// stores and Cancel does not, and the stored values it cannot show.
#include "dialogs/option_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/hardware/current_model.h"
#include "platform/user/window_dump.h"
#include "settings/context_mgr.h"
#include "settings/reg_helpers.h"
#include "testing/golden_image.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

// The trailing space belongs to the title; WaitForDialog is given this text to find the editor.
#define TITLE u"功能设置 "

template <typename T>
LPARAM Lp(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

// The phone's focus, whichever thread holds it.
HWND Focus() {
    // GetFocus answers only for the calling thread, and the dialog runs on the program's thread,
    // so the focus is taken from the window dump, where a handle is a number and no focus is null.
    const auto focus = platform::DumpWindowTree()["focus"];
    return focus.is_null() ? nullptr : reinterpret_cast<HWND>(focus.get<std::uintptr_t>());
}

std::u16string Text(HWND hwnd) {
    WCHAR text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// Without a selection CB_GETCURSEL gives CB_ERR, which is negative, and the result is an empty
// string.
std::u16string ComboText(HWND combo) {
    const LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    WCHAR text[260] = {};
    if (sel >= 0) SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), Lp(text));
    return text;
}

std::vector<std::u16string> ListItems(HWND list) {
    std::vector<std::u16string> items;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR text[260] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), Lp(text));
        items.emplace_back(text);
    }
    return items;
}

// Gives "none" when the picker holds no valid time, so that this case cannot be mistaken for
// midnight.
std::string PickerTime(HWND picker) {
    SYSTEMTIME st;
    if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, Lp(&st)) != GDT_VALID) return "none";
    char text[32];
    snprintf(text, sizeof text, "%02d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
    return text;
}

// The date only makes the structure a real day, which the control needs to accept it; the tests
// read back nothing but the time of day.
void SetPicker(HWND picker, int h, int m, int s) {
    SYSTEMTIME st;
    st.wYear = 2007;
    st.wMonth = 5;
    st.wDay = 10;
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(m);
    st.wSecond = static_cast<WORD>(s);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, Lp(&st));
}

bool Checked(HWND dlg, int id) {
    return SendDlgItemMessageW(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// IsWindowVisible also asks the parents, so this is true only while the dialog itself is shown.
bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != FALSE; }

void PutProfile(const char16_t* key, DWORD order, const char16_t* name) {
    HKEY hKey = nullptr;
    const std::u16string path = std::u16string(u"ControlPanel\\Profiles\\") + key;
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &hKey, nullptr);
    RegSetDword(hKey, u"Order", order);
    RegSetString(hKey, u"LocName", name);
    RegCloseKey(hKey);
}

// Every value of the settings key, as text, to see that nothing was written.
std::vector<std::u16string> StoredValues() {
    HKEY hKey = OpenSettingsKey();
    std::vector<std::u16string> values;
    for (DWORD i = 0;; ++i) {
        WCHAR name[260];
        // Both sizes go in as capacities and come back as lengths, so they are set afresh for each
        // value; kept across rounds, they would shrink to the size of the last one.
        DWORD cch = 260;
        BYTE data[1024];
        DWORD cb = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(hKey, i, name, &cch, nullptr, &type, data, &cb) != ERROR_SUCCESS) break;
        // The bytes are taken as UTF-16 units whatever the type, so a DWORD becomes two units.
        // That is unreadable but enough to compare two snapshots for equality.
        values.push_back(std::u16string(name) + u"=" +
                         std::u16string(reinterpret_cast<char16_t*>(data), cb / 2));
    }
    RegCloseKey(hKey);
    return values;
}

class OptionDlgTest : public dialogs_test::DialogsTest {
protected:
    // DoModal keeps the program's thread busy until the dialog closes, while the test goes on here
    // with the window's handle. The slot is captured by value because this method returns while
    // the dialog is still open.
    HWND Open(int slot) {
        StartOnProgram([slot] {
            COptionDlg dlg;
            dlg.DoModal(nullptr, slot);
        });
        return WaitForDialog(TITLE);
    }
    // Waiting for the program after the key makes sure DoModal has returned, so what the editor
    // stored can be read next.
    void Ok() {
        Key(VK_TSOFT1);
        WaitProgram();
    }
    void Cancel() {
        Key(VK_TSOFT2);
        WaitProgram();
    }
    // Chooses a type as the user does: a new selection and its notification.
    static void ChooseType(HWND dlg, int mode) {
        HWND combo = GetDlgItem(dlg, IDC_OPTION_TYPE_COMBO);
        // The mode serves as the index, since the list holds the types in the order of their TM_
        // values, from 0 for none to 6 for the profile.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
        // CB_SETCURSEL sends no notification of its own. Without this message the dialog would not
        // learn of the new type and would keep showing the old one's controls.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_OPTION_TYPE_COMBO, CBN_SELCHANGE), Lp(combo));
    }
    // Writes the slot through a context of its own, and must run before Open for the editor to
    // find the values. Save comes after the slot is set, so that it is part of what is saved.
    static void StoreSlot(int slot, const TaskSlot& values) {
        CContextMgr ctx;
        ctx.SetTaskSlot(slot, &values);
        ctx.Save();
    }
    // Reads through a new context, so the result comes from what was stored and not from an object
    // the dialog worked with.
    static TaskSlot StoredSlot(int slot) {
        CContextMgr ctx;
        TaskSlot values;
        ctx.GetTaskSlot(slot, &values);
        return values;
    }
};

// The three screens, each with the golden images of the editor for types 1, 3 and 6.
class OptionDlgScreenTest : public OptionDlgTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE Screen() const override { return GetParam(); }
    // Builds the golden image's name from the type and the screen, for example
    // "option_chime_176x220".
    std::string Name(const char* what) const {
        return std::string("option_") + what + "_" + std::to_string(GetParam().cx) + "x" +
               std::to_string(GetParam().cy);
    }
};

TEST_P(OptionDlgScreenTest, SlotZeroOfANewUserIsTheChimeFromSixToTwentyTwo) {
    HWND dlg = Open(0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(ComboText(GetDlgItem(dlg, IDC_OPTION_TYPE_COMBO)), u" 鸣钟精灵");
    EXPECT_EQ(PickerTime(GetDlgItem(dlg, IDC_OPTION_START)), "06:00:00");
    EXPECT_EQ(PickerTime(GetDlgItem(dlg, IDC_OPTION_END)), "22:00:00");
    EXPECT_TRUE(Checked(dlg, IDC_OPTION_HALF));
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_START_LABEL)), u"开始报时");
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_END_LABEL)), u"结束报时");
    // The 320 pixel wide screen labels the days with two characters, the two upright ones with
    // one. Both arrays start with Sunday, as the control ids and dwWeek do.
    const char16_t* column[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
    const char16_t* row[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    for (int k = 0; k < 7; ++k) {
        // The seven day boxes must have consecutive ids, from IDC_OPTION_SUNDAY on, for this sum
        // to reach them.
        EXPECT_TRUE(Checked(dlg, IDC_OPTION_SUNDAY + k)) << k;
        EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_SUNDAY + k)),
                  GetParam().cx == 320 ? column[k] : row[k]);
    }
    EXPECT_EQ(Focus(), GetDlgItem(dlg, IDC_OPTION_TYPE_COMBO));
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden(Name("chime"))));

    // Only the image of the alarm type is wanted here; the editor is cancelled below, so slot 0
    // stays a chime.
    ChooseType(dlg, TM_ALARM);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden(Name("alarm"))));
    // The profile is stored before slot 6 is opened, so that the editor has a name to show in the
    // third image.
    PutProfile(u"Normal", 1, u"正常");
    Cancel();

    // Starts from what slot 6 already holds and changes only the mode and the profiles, so times
    // and days in the image are the defaults. Index 1 is the first profile, 0 is none.
    TaskSlot profile = StoredSlot(6);
    profile.dwMode = TM_PROFILE;
    profile.dwProfiles[0] = 1;
    profile.dwProfiles[1] = 0;
    StoreSlot(6, profile);
    dlg = Open(6);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden(Name("profile"))));
    Cancel();
}

INSTANTIATE_TEST_SUITE_P(Screens, OptionDlgScreenTest,
                         ::testing::Values(SIZE{176, 220}, SIZE{240, 320}, SIZE{320, 240}),
                         [](const auto& screen) {
                             // Names each instance after its screen, such as "240x320", the same
                             // form the golden images use.
                             return std::to_string(screen.param.cx) + "x" +
                                    std::to_string(screen.param.cy);
                         });

TEST_F(OptionDlgTest, EachTypeShowsItsControlsAndLabels) {
    // One row for each type. The profile type shows both time pickers but neither text label, and
    // has the spinners and the warning instead; the days are shown for every type but none.
    const struct {
        int mode;
        bool start, end, half;
        const char16_t* startLabel;  // nullptr: hidden
        const char16_t* endLabel;
        bool profiles, week;
    } cases[] = {
        {TM_NONE, false, false, false, nullptr, nullptr, false, false},
        {TM_HOURLY_CHIME, true, true, true, u"开始报时", u"结束报时", false, true},
        {TM_AUTO_FLIGHT, true, true, false, u"开始飞行", u"结束飞行", false, true},
        {TM_ALARM, true, false, false, u"闹钟", nullptr, false, true},
        {TM_RESTART, true, false, false, u"重启", nullptr, false, true},
        {TM_SHUTDOWN, true, false, false, u"关机", nullptr, false, true},
        {TM_PROFILE, true, true, false, nullptr, nullptr, true, true},
    };
    HWND dlg = Open(0);
    ASSERT_NE(dlg, nullptr);
    // One dialog goes through all the types, so each change must also hide what the type before it
    // showed: going from the chime to the flight row has to take the half-hour box away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ChooseType(dlg, c.mode);
        EXPECT_TRUE(Visible(dlg, IDC_OPTION_TYPE_COMBO));
        EXPECT_EQ(Visible(dlg, IDC_OPTION_START), c.start);
        EXPECT_EQ(Visible(dlg, IDC_OPTION_END), c.end);
        EXPECT_EQ(Visible(dlg, IDC_OPTION_HALF), c.half);
        EXPECT_EQ(Visible(dlg, IDC_OPTION_START_LABEL), c.startLabel != nullptr);
        EXPECT_EQ(Visible(dlg, IDC_OPTION_END_LABEL), c.endLabel != nullptr);
        if (c.startLabel) {
            EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_START_LABEL)), c.startLabel);
        }
        if (c.endLabel) {
            EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_END_LABEL)), c.endLabel);
        }
        // These five controls belong together and are shown or hidden as one group.
        for (int id : {IDC_OPTION_PROFILE_START, IDC_OPTION_PROFILE_START_SPIN,
                       IDC_OPTION_PROFILE_END, IDC_OPTION_PROFILE_END_SPIN, IDC_OPTION_WARNING})
            EXPECT_EQ(Visible(dlg, id), c.profiles) << id;
        EXPECT_EQ(Visible(dlg, IDC_OPTION_WEEK_LABEL), c.week);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(Visible(dlg, IDC_OPTION_SUNDAY + k), c.week) << k;
        // The type list and the profile combos stay hidden for every type on this model; the
        // spinner form of the type is tested further down with an older system.
        EXPECT_FALSE(Visible(dlg, IDC_OPTION_PROFILE_START_COMBO));
        EXPECT_FALSE(Visible(dlg, IDC_OPTION_PROFILE_END_COMBO));
        EXPECT_FALSE(Visible(dlg, IDC_OPTION_TYPE_LIST));
    }
    Cancel();
}

// A type change touches no value: OK stores the new mode and the slot's other values as
// they were, hidden or not.
TEST_F(OptionDlgTest, OkStoresTheTypeAndKeepsWhatTheTypeHides) {
    // The alarm hides the end time and the half-hour box, none hides everything, so between them
    // each stored value is hidden at least once.
    const struct { int mode; } cases[] = {{TM_ALARM}, {TM_NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // In order: mode, start and end in seconds after midnight (21600 and 79200), half hour,
        // the days from Sunday, the two profiles. It is stored anew for each case because the one
        // before changed the mode.
        StoreSlot(0, TaskSlot{1, 6 * 3600, 22 * 3600, 1, {1, 1, 1, 1, 1, 1, 1}, {0, 0}});
        HWND dlg = Open(0);
        ASSERT_NE(dlg, nullptr);
        ChooseType(dlg, c.mode);
        Ok();
        const TaskSlot stored = StoredSlot(0);
        EXPECT_EQ(stored.dwMode, static_cast<DWORD>(c.mode));
        EXPECT_EQ(stored.nStartTime, 6 * 3600);
        EXPECT_EQ(stored.nEndTime, 22 * 3600);
        EXPECT_EQ(stored.dwHalf, 1u);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(stored.dwWeek[k], 1u);
    }
}

TEST_F(OptionDlgTest, OkStoresTimesDaysAndFlagsCancelStoresNothing) {
    // The snapshot covers the whole settings key, so a write to any other slot or setting would
    // show up as well.
    const std::vector<std::u16string> before = StoredValues();
    HWND dlg = Open(1);
    ASSERT_NE(dlg, nullptr);
    ChooseType(dlg, TM_ALARM);
    SetPicker(GetDlgItem(dlg, IDC_OPTION_START), 7, 30, 0);
    SendDlgItemMessageW(dlg, IDC_OPTION_SUNDAY, BM_SETCHECK, BST_UNCHECKED, 0);
    Cancel();
    EXPECT_EQ(StoredValues(), before);

    dlg = Open(1);
    ASSERT_NE(dlg, nullptr);
    // The cancelled alarm left no trace: the slot opens again as none, its default.
    EXPECT_EQ(ComboText(GetDlgItem(dlg, IDC_OPTION_TYPE_COMBO)), u" 无");
    ChooseType(dlg, TM_ALARM);
    SetPicker(GetDlgItem(dlg, IDC_OPTION_START), 7, 30, 0);
    SendDlgItemMessageW(dlg, IDC_OPTION_SUNDAY, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageW(dlg, IDC_OPTION_SATURDAY, BM_SETCHECK, BST_UNCHECKED, 0);
    // The half-hour box is hidden for an alarm but can still be set by message. OK stores it all
    // the same, so the editor reads its controls whether they are visible or not.
    SendDlgItemMessageW(dlg, IDC_OPTION_HALF, BM_SETCHECK, BST_CHECKED, 0);
    Ok();
    const TaskSlot stored = StoredSlot(1);
    EXPECT_EQ(stored.dwMode, static_cast<DWORD>(TM_ALARM));
    EXPECT_EQ(stored.nStartTime, 7 * 3600 + 30 * 60);
    // The end time was never touched and stays at the default of 22:00.
    EXPECT_EQ(stored.nEndTime, 22 * 3600);
    EXPECT_EQ(stored.dwHalf, 1u);
    const DWORD week[7] = {0, 1, 1, 1, 1, 1, 0};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(stored.dwWeek[k], week[k]) << k;
}

// The profile spinners: " 无" and the phone's profiles by order, the later names moving up
// over a gap.
TEST_F(OptionDlgTest, ProfileSpinnersListNoneAndTheProfilesByOrder) {
    // The profiles are created out of order so that the order of the keys cannot pass for the
    // order of the list. The one with order 7 must not appear.
    PutProfile(u"Silent", 2, u"安静");
    PutProfile(u"Normal", 1, u"正常");
    PutProfile(u"Loud", 5, u"户外");
    PutProfile(u"Odd", 7, u"不列");
    // Stored profiles are positions in the list, not "Order" values: 3 selects the third name
    // although its order is 5, because nothing has order 3 or 4. Position 0 is none.
    StoreSlot(2, TaskSlot{TM_PROFILE, 8 * 3600, 18 * 3600, 0, {1, 1, 1, 1, 1, 1, 1}, {3, 1}});
    HWND dlg = Open(2);
    ASSERT_NE(dlg, nullptr);
    const std::vector<std::u16string> expected = {u" 无", u"正常", u"安静", u"户外"};
    EXPECT_EQ(ListItems(GetDlgItem(dlg, IDC_OPTION_PROFILE_START)), expected);
    EXPECT_EQ(ListItems(GetDlgItem(dlg, IDC_OPTION_PROFILE_END)), expected);
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_OPTION_PROFILE_START, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_OPTION_PROFILE_END, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Visible(dlg, IDC_OPTION_WARNING));
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_WARNING)),
              u"由于软件问题，定时情景请不要锁定键盘，否则不能切换\n");
    Cancel();
}

// What the editor cannot show it keeps: a mode above 6, a profile past the list, a time
// outside the day are stored again as they were; a value the user sets replaces them.
TEST_F(OptionDlgTest, StoredValuesItCannotShowAreKeptUnlessChanged) {
    // Each number lies outside what a control can hold: 90000 is past the 86400 seconds of a day,
    // -5 is before midnight, and mode 9 has no entry in the type list.
    StoreSlot(3, TaskSlot{9, 90000, -5, 0, {1, 0, 1, 0, 1, 0, 1}, {7, 0}});
    HWND dlg = Open(3);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendDlgItemMessageW(dlg, IDC_OPTION_TYPE_COMBO, CB_GETCURSEL, 0, 0), CB_ERR);
    // The picker falls back to midnight and does not wrap round the day, which would have given
    // 01:00:00.
    EXPECT_EQ(PickerTime(GetDlgItem(dlg, IDC_OPTION_START)), "00:00:00");
    Ok();
    TaskSlot stored = StoredSlot(3);
    EXPECT_EQ(stored.dwMode, 9u);
    EXPECT_EQ(stored.nStartTime, 90000);
    EXPECT_EQ(stored.nEndTime, -5);
    EXPECT_EQ(stored.dwProfiles[0], 7u);

    dlg = Open(3);
    ASSERT_NE(dlg, nullptr);
    // The slot still holds the odd values from above. Only the type and the start time are set
    // now, so only these two may be replaced.
    ChooseType(dlg, TM_RESTART);
    SetPicker(GetDlgItem(dlg, IDC_OPTION_START), 5, 0, 0);
    Ok();
    stored = StoredSlot(3);
    EXPECT_EQ(stored.dwMode, static_cast<DWORD>(TM_RESTART));
    EXPECT_EQ(stored.nStartTime, 5 * 3600);
    // A restart hides the end time, and its odd value survives the change of type as well.
    EXPECT_EQ(stored.nEndTime, -5);
}

// Before version 5 the type is a spinner: the list box with its up-down in place of the
// drop-down list.
TEST_F(OptionDlgTest, OlderSystemsChooseTheTypeWithASpinner) {
    // A copy of the current model with only the version changed, set before the dialog opens so
    // that it starts out with the spinner.
    platform::DeviceModel model = platform::CurrentModel();
    model.os.major = 4;
    platform::SetCurrentModel(model);
    HWND dlg = Open(0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(Visible(dlg, IDC_OPTION_TYPE_COMBO));
    EXPECT_TRUE(Visible(dlg, IDC_OPTION_TYPE_LIST));
    EXPECT_TRUE(Visible(dlg, IDC_OPTION_TYPE_SPIN));
    HWND list = GetDlgItem(dlg, IDC_OPTION_TYPE_LIST);
    EXPECT_EQ(ListItems(list).size(), 7u);
    // The list uses the same numbering as the combo: seven types, with the chime of slot 0 at 1.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Focus(), list);
    SendMessageW(list, LB_SETCURSEL, TM_SHUTDOWN, 0);
    // LB_SETCURSEL is as silent as its combo counterpart, so the notification is sent by hand; the
    // changed controls checked below depend on it.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_OPTION_TYPE_LIST, LBN_SELCHANGE), Lp(list));
    EXPECT_FALSE(Visible(dlg, IDC_OPTION_END));
    EXPECT_EQ(Text(GetDlgItem(dlg, IDC_OPTION_START_LABEL)), u"关机");
    Ok();
    EXPECT_EQ(StoredSlot(0).dwMode, static_cast<DWORD>(TM_SHUTDOWN));
}

// A screen the editor has no layout for, met when the screen changes size while it is open:
// the message, then the editor cancels itself and nothing is stored.
TEST_F(OptionDlgTest, AnUnsupportedScreenIsToldAndTheEditorCancels) {
    const std::vector<std::u16string> before = StoredValues();
    HWND dlg = Open(0);
    ASSERT_NE(dlg, nullptr);
    // Leaves an unsaved change in the editor, so that the comparison at the end can tell
    // cancelling from storing.
    ChooseType(dlg, TM_ALARM);
    platform::DeviceModel model = platform::CurrentModel();
    const platform::DeviceModel saved = model;
    model.screen.width = 480;
    model.screen.height = 640;
    platform::SetCurrentModel(model);
    // Posted, not sent: the message box runs its own loop inside the handler, and a sent message
    // would return only after it closed, leaving the test unable to answer it.
    PostMessageW(dlg, WM_SIZE, 0, MAKELPARAM(480, 586));
    HWND message = WaitForDialog(u"暂不支持");
    ASSERT_NE(message, nullptr);
    WCHAR text[260] = {};
    GetDlgItemTextW(message, IDC_MSG_TEXT, text, 260);
    EXPECT_EQ(std::u16string(text), u"目前暂不支持您手机的分辩率!");
    platform::SetCurrentModel(saved);
    // This single key answers the message box. The editor gets no key of its own, so it must close
    // by itself for the wait below to end.
    Key(VK_TSOFT1);  // "确定"
    WaitProgram();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(StoredValues(), before);
}

}  // namespace
