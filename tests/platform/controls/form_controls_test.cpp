// The controls of a phone form driven with the keypad: focus, check boxes, edit box, push
// button, spinner, drop-down list and time picker, and what each tells its dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "aygshell.h"
#include "commctrl.h"
#include "platform/user/window_dump.h"
#include "platform/user/window_events.h"
#include "tests/platform/controls/form_fixture.h"
#include "winuser.h"

namespace {

using controls_test::FormItem;
using controls_test::FormNotice;
using controls_test::FormNotices;
using controls_test::FormTest;

// A control needs both bits to be a stop for the focus; the label lacks the tab stop and the
// hidden box lacks visibility.
constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kSpinnerStyle =
    0x0277;  // wrap, buddy int, right, auto buddy, keys, horizontal, expandable

// The numbers say nothing about order on the form; the focus follows the order of the table in
// EditorItems.
enum : WORD {
    kType = 1013,
    kTypeSpin = 1047,
    kCombo = 1052,
    kStart = 1014,
    kHalf = 1004,
    kHiddenBox = 1005,
    kDisabledBox = 1006,
    kLabel = 1026,
    kCode = 1040,
    kGet = 1041,
    kSunday = 1058,
};

// The leading space belongs to each entry, so it counts in text lengths and has to be given when
// searching by prefix.
const char16_t* const kTypes[] = {u" 无", u" 鸣钟精灵", u" 自动飞行", u" 个性闹钟"};

// The order of the rows is the tab order the focus test relies on, so a new row or a swap changes
// that test. Rectangles are left, top, right, bottom. The drop-down's 170 pixels include its
// opened list, and the up-down's caption becomes the title of the spinner's full-screen list.
std::vector<FormItem> EditorItems() {
    return {
        {kType, u"ListBox", u"", kShown | WS_BORDER | LBS_NOTIFY, {5, 5, 235, 25}},
        {kTypeSpin, UPDOWN_CLASSW, u"选择任务 ", WS_VISIBLE | kSpinnerStyle, {0, 0, 10, 10}},
        {kCombo, u"ComboBox", u"", kShown | CBS_DROPDOWNLIST, {5, 30, 235, 200}},
        {kStart, DATETIMEPICK_CLASSW, u"", kShown | DTS_TIMEFORMAT | DTS_UPDOWN, {5, 56, 115, 80}},
        {kLabel, u"Static", u"静态", WS_VISIBLE, {5, 85, 115, 109}},
        {kHalf, u"Button", u"开启半点钟声", kShown | BS_AUTOCHECKBOX, {5, 110, 235, 134}},
        {kHiddenBox, u"Button", u"隐藏", WS_TABSTOP | BS_AUTOCHECKBOX, {5, 136, 115, 160}},
        {kDisabledBox,
         u"Button",
         u"不可用",
         kShown | WS_DISABLED | BS_AUTOCHECKBOX,
         {125, 136, 235, 160}},
        {kCode,
         u"Edit",
         u"131",
         kShown | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL,
         {5, 166, 115, 190}},
        {kGet, u"Button", u"获取", kShown | BS_PUSHBUTTON, {125, 166, 235, 190}},
        {kSunday, u"Button", u"日", kShown | BS_AUTOCHECKBOX, {5, 210, 55, 234}},
    };
}

class FormControlsTest : public FormTest {
protected:
    // Builds the state the tests count from: four entries in both lists, entry 1 selected in each,
    // the picker at 06:00:00 and the focus on the first tab stop. Entries have to be added before
    // one can be selected. The notices are cleared last so that a test sees only what it causes
    // itself.
    void MakeEditor() {
        MakeForm(EditorItems());
        for (const char16_t* type : kTypes) {
            SendMessageW(Item(kType), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
            SendMessageW(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
        }
        // The buddy is named outright, so the pairing does not rest on the auto buddy style and
        // the order in which the controls were created.
        SendMessageW(Item(kTypeSpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kType)), 0);
        SendMessageW(Item(kType), LB_SETCURSEL, 1, 0);
        SendMessageW(Item(kCombo), CB_SETCURSEL, 1, 0);
        SetPickerTime(kStart, 6);
        FormNotices().clear();
    }

    // The two kinds of list answer different messages, and any id but kCombo is asked as a list
    // box. With nothing selected both answer -1.
    int Selection(int id) const {
        const bool combo = id == kCombo;
        return static_cast<int>(SendMessageW(Item(id), combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    }

    // A failed read is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    SYSTEMTIME Time(int id) const {
        SYSTEMTIME time;
        EXPECT_EQ(SendMessageW(Item(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)),
                  GDT_VALID);
        return time;
    }
};

TEST_F(FormControlsTest, UpAndDownMoveThroughTheVisibleEnabledControlsInTabOrder) {
    MakeEditor();
    ASSERT_EQ(GetFocus(), Item(kType));
    // The up-down, the label, the hidden and the disabled box are never stops.
    const WORD downward[] = {kCombo, kStart, kHalf, kCode, kGet, kSunday, kType};
    for (WORD id : downward) {
        Keys({VK_DOWN});
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    Keys({VK_UP});
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSunday) << "up from the first wraps to the last";
    // A control shown later takes its place in the order.
    ShowWindow(Item(kHiddenBox), SW_SHOW);
    // The box sits between kHalf and the disabled box in the table, so once visible it must be the
    // next stop after kHalf.
    SetFocus(Item(kHalf));
    Keys({VK_DOWN});
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kHiddenBox);
    EXPECT_TRUE(FormNotices().empty()) << "moving the focus is no command";
}

TEST_F(FormControlsTest, CheckBoxesToggleOnTheActionKeyAndReportTheClick) {
    MakeEditor();
    SetFocus(Item(kHalf));
    EXPECT_EQ(SendMessageW(Item(kHalf), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Keys({VK_RETURN});
    EXPECT_EQ(SendMessageW(Item(kHalf), BM_GETCHECK, 0, 0), BST_CHECKED);
    Keys({VK_RETURN});
    EXPECT_EQ(SendMessageW(Item(kHalf), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(FormNotices(), (std::vector<FormNotice>{{kHalf, BN_CLICKED}, {kHalf, BN_CLICKED}}))
        << "the action key presses the box, not the dialog's OK";
    // The program's own setting tells nobody.
    SendMessageW(Item(kSunday), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(Item(kSunday), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Still the two clicks from the action key; setting the check by message has added none.
    EXPECT_EQ(FormNotices().size(), 2u);
    // A disabled box keeps its state.
    SendMessageW(Item(kDisabledBox), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(Item(kDisabledBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(FormControlsTest, ThePushButtonReportsTheActionKeyAndTheDialogStays) {
    MakeEditor();
    SetFocus(Item(kGet));
    Keys({VK_RETURN});
    EXPECT_EQ(FormNotices(), (std::vector<FormNotice>{{kGet, BN_CLICKED}}));
    // Elsewhere without a control that wants it, the action key is the dialog's OK.
    SetFocus(Item(kCode));
    FormNotices().clear();
    Keys({VK_RETURN});
    ASSERT_FALSE(FormNotices().empty());
    // FormProc only records the command and does not close the form. The id alone is compared,
    // because FormProc stores 0xFFFF as the code when a command comes without a control's handle.
    EXPECT_EQ(FormNotices().back().id, IDOK);
}

TEST_F(FormControlsTest, TheNumberBoxTakesDigitsAndBackDeletesBeforeTheCaret) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;  // after the box got the focus by key, its text selected
        const char16_t* text;
    };
    // Each row starts from 131, wholly selected, with the caret at its end. Back removes one
    // character even then, leaving 13. Right drops the selection and keeps the caret at the end;
    // one left puts it before the last 1, so back takes the 3 and leaves 11. Two lefts put it
    // after the first 1, so 9 gives 1931.
    const Case cases[] = {
        {"a digit replaces the selected text", {'1', '1', '2'}, u"112"},
        {"letters and the star are refused", {'7', 'A', VK_F8, '8'}, u"78"},
        {"back takes one character of a selection", {VK_BACK}, u"13"},
        {"back after moving the caret", {VK_RIGHT, VK_LEFT, VK_BACK}, u"11"},
        {"the caret moves and a digit goes in there", {VK_RIGHT, VK_LEFT, VK_LEFT, '9'}, u"1931"},
        {"back on an empty box stays in it", {VK_BACK, VK_BACK, VK_BACK, VK_BACK}, u""},
    };
    MakeEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDlgItemTextW(form_, kCode, u"131");
        // The button follows the number box in tab order, so going up from it enters the box by
        // key, and that is what selects the text. Focusing the box directly would not test the
        // same start.
        SetFocus(Item(kGet));
        Keys({VK_UP});
        ASSERT_EQ(GetFocus(), Item(kCode));
        FormNotices().clear();
        for (UINT vk : c.keys) {
            if (vk == VK_BACK) {
                // Back comes from the soft-key bar, which the dialog passes to the focus.
                SHSendBackToFocusWindow(WM_HOTKEY, VK_TBACK, MAKELPARAM(0, VK_TBACK));
                PumpForm();
            } else {
                Keys({vk});
            }
        }
        EXPECT_EQ(TextOf(Item(kCode)), std::u16string(c.text));
        EXPECT_EQ(GetFocus(), Item(kCode));
        // On an empty box back must not turn into the dialog's cancel; the last row presses it
        // once more than 131 has characters.
        for (const FormNotice& n : FormNotices()) EXPECT_NE(n.id, IDCANCEL);
    }
    // Each change the user makes reports EN_UPDATE and EN_CHANGE.
    FormNotices().clear();
    // The box is still focused and empty after the last row, so one digit must give exactly one
    // pair, with EN_UPDATE first.
    Keys({'5'});
    EXPECT_EQ(FormNotices(), (std::vector<FormNotice>{{kCode, EN_UPDATE}, {kCode, EN_CHANGE}}));
    SetDlgItemInt(form_, kCode, 1000, FALSE);
    EXPECT_EQ(GetDlgItemInt(form_, kCode, nullptr, FALSE), 1000u);
}

// The box is 35 pixels wide, and twenty digits are far more than it holds. Only a range from 2 to
// 7 is asked for, since the exact number depends on the width of the font's digits.
TEST_F(FormControlsTest, ABoxWithoutAutoScrollTakesNoCharacterBeyondItsWidth) {
    MakeForm({{kCode, u"Edit", u"", kShown | WS_BORDER | ES_NUMBER, {5, 5, 40, 29}}});
    for (int i = 0; i < 20; ++i) Keys({'8'});
    const std::u16string narrow = TextOf(Item(kCode));
    EXPECT_GT(narrow.size(), 1u);
    EXPECT_LT(narrow.size(), 8u);
    // MakeForm overwrites form_, and TearDown destroys only the form it finds there, so the first
    // one has to go now.
    DestroyWindow(form_);
    MakeForm(
        {{kCode, u"Edit", u"", kShown | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, {5, 5, 40, 29}}});
    for (int i = 0; i < 300; ++i) Keys({'8'});
    EXPECT_EQ(TextOf(Item(kCode)).size(), 300u) << "a scrolling box takes a long number";
}

TEST_F(FormControlsTest, TheSpinnerStepsWithWrapAndReportsOnlyWhatTheUserChanged) {
    struct Case {
        UINT key;
        int selected;
    };
    // Starting from entry 1 of 0 to 3, the third step right wraps from 3 to 0 and the next step
    // left wraps back. The focus stays on the list box, which takes the keys for its up-down.
    const Case cases[] = {{VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 0}, {VK_LEFT, 3}, {VK_LEFT, 2}};
    MakeEditor();
    for (const Case& c : cases) {
        Keys({c.key});
        EXPECT_EQ(Selection(kType), c.selected);
    }
    EXPECT_EQ(FormNotices(), std::vector<FormNotice>(5, FormNotice{kType, LBN_SELCHANGE}));
    FormNotices().clear();
    SendMessageW(Item(kType), LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(FormNotices().empty());
    // Finding goes on after the given entry, without regard to case, from the start again.
    SendMessageW(Item(kType), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"ReSound\\Report.wav"));
    // The new entry is at 4. The search starts after entry 0 and matches a prefix; the next one
    // starts after the last entry and so has to wrap to find entry 0.
    EXPECT_EQ(
        SendMessageW(Item(kType), LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"resound\\REP")), 4);
    EXPECT_EQ(SendMessageW(Item(kType), LB_FINDSTRING, 4, reinterpret_cast<LPARAM>(u" 无")), 0);
    EXPECT_EQ(SendMessageW(Item(kType), LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
    WCHAR text[32] = {};
    // The length returned leaves out the terminator: a space and four characters.
    EXPECT_EQ(SendMessageW(Item(kType), LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u" 个性闹钟");
    EXPECT_EQ(SendMessageW(Item(kTypeSpin), UDM_GETBUDDY, 0, 0),
              reinterpret_cast<LRESULT>(Item(kType)));
}

TEST_F(FormControlsTest, TheActionKeyOpensTheSpinnersListFullScreenUnderItsCaption) {
    MakeEditor();
    // Inside the list: look, go down twice, take the row.
    KeyOpeningList(VK_RETURN, {0, VK_DOWN, VK_DOWN, VK_RETURN});
    const controls_test::Seen& list = controls_test::SeenInFront();
    // This is the record made while the list was open. By now its handle should be dead, which is
    // checked further down.
    ASSERT_NE(list.hwnd, form_);
    EXPECT_EQ(list.cls, u"Dialog") << "found as the program finds it";
    EXPECT_EQ(list.title, u"选择任务 ");
    EXPECT_GE(list.rect.bottom - list.rect.top, 200) << "the list takes the screen";
    // The list is gone again, the choice made and told.
    EXPECT_FALSE(IsWindow(list.hwnd));
    EXPECT_EQ(Selection(kType), 3);
    EXPECT_EQ(FormNotices(), (std::vector<FormNotice>{{kType, LBN_SELCHANGE}}));
    EXPECT_EQ(GetFocus(), Item(kType)) << "the form has its focus back";
    EXPECT_EQ(GetForegroundWindow(), form_);
    // Back leaves the list and changes nothing.
    FormNotices().clear();
    // The step down moves only the mark inside the list; escape has to drop it without touching
    // the selection of 3.
    KeyOpeningList(VK_RETURN, {VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(Selection(kType), 3);
    EXPECT_TRUE(FormNotices().empty());
}

TEST_F(FormControlsTest, TheDropDownListStepsInPlaceAndOpensItsList) {
    MakeEditor();
    RECT rect;
    GetWindowRect(Item(kCombo), &rect);
    EXPECT_LT(rect.bottom - rect.top, 30) << "the height given is the list's, not the box's";
    SetFocus(Item(kCombo));
    // From entry 1 this goes to 2, then 3, stays at 3, and returns to 2. Four keys make three
    // changes, so a step refused at the end must send no notice.
    Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT});
    EXPECT_EQ(Selection(kCombo), 2) << "no wrap past the last entry";
    EXPECT_EQ(FormNotices(), std::vector<FormNotice>(3, FormNotice{kCombo, CBN_SELCHANGE}));
    EXPECT_EQ(TextOf(Item(kCombo)), u" 自动飞行");
    FormNotices().clear();
    KeyOpeningList(VK_RETURN, {VK_UP, VK_UP, VK_RETURN});
    EXPECT_EQ(Selection(kCombo), 0);
    // Two steps up inside the list still give a single CBN_SELCHANGE, sent when the row is taken
    // and before the list reports that it has closed.
    EXPECT_EQ(FormNotices(), (std::vector<FormNotice>{{kCombo, CBN_DROPDOWN},
                                                      {kCombo, CBN_SELCHANGE},
                                                      {kCombo, CBN_SELENDOK},
                                                      {kCombo, CBN_CLOSEUP}}));
    WCHAR text[32] = {};
    EXPECT_EQ(SendMessageW(Item(kCombo), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u" 鸣钟精灵");
    // A start of -1 makes the search begin with the very first entry.
    EXPECT_EQ(SendMessageW(Item(kCombo), CB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u" 个性")),
              3);
}

TEST_F(FormControlsTest, TheTimePickerTypesAndStepsItsFields) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;  // from 06:00:00, the whole value marked
        WORD hour, minute, second;
    };
    // No hour starts with 9, so that digit fills the hour as 9 and 4 and 5 go to the minutes.
    // Stepping the minutes down from 0 gives 59, then 58, and borrows nothing from the hour. In
    // the last row typing 23 moves on to the minutes, so left is needed to return to the hour
    // before up wraps it to 0.
    const Case cases[] = {
        {"six digits type the whole time", {'0', '7', '3', '0', '0', '0'}, 7, 30, 0},
        {"a tens digit too big for the hour moves on", {'9', '4', '5'}, 9, 45, 0},
        {"up and down change the chosen field round its range", {VK_RIGHT, VK_DOWN}, 5, 0, 0},
        {"the minutes wrap", {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}, 6, 58, 0},
        {"left from the whole value chooses the seconds", {VK_LEFT, VK_UP}, 6, 0, 1},
        {"the hour wraps upward", {VK_RIGHT, '2', '3', VK_LEFT, VK_UP}, 0, 0, 0},
    };
    MakeEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPickerTime(kStart, 6);
        // The picker is entered by key from the control before it, which marks the whole value;
        // the first right then chooses the hour and the first left the seconds.
        SetFocus(Item(kCombo));
        Keys({VK_DOWN});
        ASSERT_EQ(GetFocus(), Item(kStart));
        for (UINT vk : c.keys) Keys({vk});
        const SYSTEMTIME t = Time(kStart);
        EXPECT_EQ(t.wHour, c.hour);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, c.second);
        EXPECT_EQ(t.wYear, 2007) << "the date stays as it was set";
        EXPECT_EQ(t.wDay, 10);
    }
    // Once the seconds are typed, up and down go on through the form again.
    SetFocus(Item(kCombo));
    // The first down enters the picker and the last must leave it. While a field is still chosen,
    // down would change that field instead.
    Keys({VK_DOWN, '1', '2', '0', '0', '0', '0', VK_DOWN});
    EXPECT_EQ(GetFocus(), Item(kHalf));
    EXPECT_EQ(Time(kStart).wHour, 12);
    // Each change was reported.
    int changes = 0;
    for (const FormNotice& n : FormNotices())
        changes += n.id == kStart && n.code == DTN_DATETIMECHANGE;
    EXPECT_GT(changes, 0);
    // A time out of range is refused and the value stays.
    SYSTEMTIME bad = Time(kStart);
    // All other fields come from the present valid time, so the hour alone, one past 23, can cause
    // the refusal.
    bad.wHour = 24;
    EXPECT_FALSE(
        SendMessageW(Item(kStart), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_EQ(Time(kStart).wHour, 12);
}

TEST_F(FormControlsTest, StaticTextIsReplacedAtRunTime) {
    MakeEditor();
    EXPECT_EQ(TextOf(Item(kLabel)), u"静态");
    SetDlgItemTextW(form_, kLabel, u"开始报时");
    EXPECT_EQ(TextOf(Item(kLabel)), u"开始报时");
}

TEST_F(FormControlsTest, InsertingAndDeletingKeepTheSelectionOnItsEntry) {
    MakeEditor();
    // Both kinds of list must follow the same rules, so one body runs for each with its own
    // messages and error value.
    for (int id : {static_cast<int>(kType), static_cast<int>(kCombo)}) {
        SCOPED_TRACE(id);
        const bool combo = id == kCombo;
        const UINT insert = combo ? CB_INSERTSTRING : LB_INSERTSTRING;
        const UINT remove = combo ? CB_DELETESTRING : LB_DELETESTRING;
        // " 鸣钟精灵" is selected at 1; an entry before it moves it to 2.
        EXPECT_EQ(SendMessageW(Item(id), insert, 0, reinterpret_cast<LPARAM>(u"前")), 0);
        EXPECT_EQ(Selection(id), 2);
        // Position 99 is past the end of five entries and must add nothing; the count of 4 after
        // the next deletion confirms it.
        EXPECT_EQ(SendMessageW(Item(id), insert, 99, reinterpret_cast<LPARAM>(u"x")),
                  combo ? CB_ERR : LB_ERR);
        EXPECT_EQ(SendMessageW(Item(id), remove, 0, 0), 4) << "the entries left";
        EXPECT_EQ(Selection(id), 1);
        // Deleting the selected entry leaves none selected; a drop-down shows nothing.
        SendMessageW(Item(id), remove, 1, 0);
        EXPECT_EQ(Selection(id), -1);
        if (combo) {
            EXPECT_EQ(TextOf(Item(id)), u"");
        }
        EXPECT_EQ(SendMessageW(Item(id), remove, 7, 0), combo ? CB_ERR : LB_ERR);
    }
    EXPECT_TRUE(FormNotices().empty()) << "what the program does tells nobody";
}

TEST_F(FormControlsTest, TheWindowDumpTellsWhatEachControlHolds) {
    MakeEditor();
    SendMessageW(Item(kSunday), BM_SETCHECK, BST_CHECKED, 0);
    const nlohmann::ordered_json dump = platform::DumpWindowTree();
    const nlohmann::ordered_json* form = nullptr;
    // The dump lists every top-level window, so the form is picked out by its handle. The pointer
    // stays good because the dump is not changed afterwards.
    for (const auto& window : dump["windows"]) {
        if (window["hwnd"] == platform::HandleNumber(form_)) form = &window;
    }
    ASSERT_NE(form, nullptr);
    // Children are keyed by control id so that the checks do not depend on the order in which the
    // dump lists them.
    std::map<int, nlohmann::ordered_json> byId;
    for (const auto& child : (*form)["children"]) byId[child["id"].get<int>()] = child;
    EXPECT_EQ(byId[kSunday]["checked"], true);
    EXPECT_EQ(byId[kHalf]["checked"], false);
    EXPECT_FALSE(byId[kGet].contains("checked")) << "a push button has no check";
    // JSON text is UTF-8, so the expected entries are plain literals here and not the UTF-16 ones
    // of kTypes; a change to one list needs the same change in the other.
    const nlohmann::ordered_json types = {" 无", " 鸣钟精灵", " 自动飞行", " 个性闹钟"};
    EXPECT_EQ(byId[kType]["items"], types);
    EXPECT_EQ(byId[kType]["selected"], 1);
    EXPECT_EQ(byId[kCombo]["items"], types);
    EXPECT_EQ(byId[kCombo]["selected"], 1);
    // A drop-down's text is its selected entry, leading space included.
    EXPECT_EQ(byId[kCombo]["text"], " 鸣钟精灵");
    EXPECT_EQ(byId[kStart]["value"], "06:00:00");
    EXPECT_EQ(byId[kCode]["text"], "131");
    EXPECT_EQ(byId[kTypeSpin]["text"], "选择任务 ");
    EXPECT_EQ(byId[kHiddenBox]["visible"], false);
}

}  // namespace
