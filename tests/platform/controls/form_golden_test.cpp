// How a phone form looks with each kind of control in front: golden screenshots of one
// form on the 240 × 320 screen (its 240 × 266 client area), the focus on each in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_manager.h"
#include "testing/golden_image.h"
#include "tests/platform/controls/form_fixture.h"
#include "winuser.h"

namespace {

using controls_test::FormTest;

// Styles of the controls that can take the focus by tabbing. The labels and the spinner get
// WS_VISIBLE alone.
constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;

// Control ids. The small-screen test numbers its seven day buttons from kSunday upwards, so 1058
// to 1064 must stay free for them, and 1065 is already that form's extra label.
enum : WORD {
    kType = 1013,
    kTypeSpin = 1047,
    kStart = 1014,
    kEnd = 1015,
    kStartLabel = 1026,
    kEndLabel = 1025,
    kHalf = 1004,
    kWarning = 1070,
    kCombo = 1052,
    kCode = 1040,
    kGet = 1041,
    kSunday = 1058,
    kMonday = 1059,
};

class FormGoldenTest : public FormTest {
protected:
    // Builds the 240-wide form and brings it to one fixed state: list strings, selections, times,
    // label texts and check marks. It sets form_, so a caller that wants a second sample destroys
    // the first one beforehand.
    void MakeSample() {
        // Rectangles are left, top, right, bottom in client pixels, so {125, 41, 235, 65} is 110
        // wide and 24 high. The combo box reaches down to 266 across the controls below it because
        // a drop-down's height includes its opened list.
        MakeForm({
            {kType, u"ListBox", u"", kShown | WS_BORDER | LBS_NOTIFY, {5, 5, 235, 31}},
            {kTypeSpin, UPDOWN_CLASSW, u"选择任务 ", WS_VISIBLE | 0x0277, {0, 0, 10, 10}},
            {kStart, DATETIMEPICK_CLASSW, u"", kShown | DTS_TIMEFORMAT, {5, 41, 115, 65}},
            {kEnd, DATETIMEPICK_CLASSW, u"", kShown | DTS_TIMEFORMAT, {125, 41, 235, 65}},
            {kStartLabel, u"Static", u"静态", WS_VISIBLE, {5, 70, 115, 94}},
            {kEndLabel, u"Static", u"静态", WS_VISIBLE, {125, 70, 235, 94}},
            {kHalf, u"Button", u"开启半点钟声", kShown | BS_AUTOCHECKBOX, {5, 104, 235, 128}},
            {kWarning, u"Static", u"两行的说明：\n第二行", WS_VISIBLE, {5, 130, 235, 160}},
            {kCombo, u"ComboBox", u"", kShown | CBS_DROPDOWNLIST, {5, 162, 235, 266}},
            {kCode,
             u"Edit",
             u"131",
             kShown | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL,
             {5, 190, 115, 214}},
            {kGet, u"Button", u"获取", kShown | BS_PUSHBUTTON, {125, 190, 235, 214}},
            {kSunday, u"Button", u"日", kShown | BS_AUTOCHECKBOX, {5, 238, 55, 262}},
            {kMonday, u"Button", u"一", kShown | BS_AUTOCHECKBOX, {65, 238, 115, 262}},
        });
        // Both lists must hold their strings before a selection is sent. Selections count from 0,
        // so 1 picks the second string in the list box and 2 the third in the combo box.
        for (const char16_t* type : {u" 无", u" 鸣钟精灵", u" 自动飞行"}) {
            SendMessageW(Item(kType), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
            SendMessageW(Item(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
        }
        // The spinner is created with a placeholder rectangle and tied to the list box here, once
        // both windows exist.
        SendMessageW(Item(kTypeSpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kType)), 0);
        SendMessageW(Item(kType), LB_SETCURSEL, 1, 0);
        SendMessageW(Item(kCombo), CB_SETCURSEL, 2, 0);
        // A new picker shows the current time. Fixed values keep the picture the same from run to
        // run.
        SetPickerTime(kStart, 6);
        SetPickerTime(kEnd, 22);
        // The labels were created with another text, so the picture also shows that a text changed
        // later replaces the first one.
        SetDlgItemTextW(form_, kStartLabel, u"开始报时");
        SetDlgItemTextW(form_, kEndLabel, u"结束报时");
        SendMessageW(Item(kHalf), BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(Item(kSunday), BM_SETCHECK, BST_CHECKED, 0);
    }

    // Copies the top-left width × height pixels of the composed screen. The form has to stand in
    // that corner, and the screen must be at least as large as the size asked for.
    platform::Surface Shot(int width = 240, int height = 266) {
        // Paints what is still waiting to be painted, or the composed screen could show the form
        // as it was before the last messages.
        UpdateWindow(form_);
        platform::Surface screen;
        platform::WindowManager::Instance().ComposeScreen(screen);
        platform::Surface window(width, height);
        // The mask drops the top byte of each pixel, so only the colour reaches the comparison.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) window.Set(x, y, screen.At(x, y) & 0xFFFFFF);
        return window;
    }
};

TEST_F(FormGoldenTest, EachControlMarkedWithTheFocus) {
    struct Case {
        // The start of the golden file's name: "form_spinner" becomes form_spinner_240x266.png.
        const char* file;
        WORD focus;
        std::vector<UINT> keys;  // after the focus
    };
    // The time picker and the number box need keys after the focus to reach the state pictured.
    // End, for one, puts the caret behind the text.
    const Case cases[] = {
        {"form_spinner", kType, {}},          {"form_time_field", kStart, {VK_RIGHT, VK_RIGHT}},
        {"form_check_box", kHalf, {}},        {"form_drop_down", kCombo, {}},
        {"form_number_box", kCode, {VK_END}}, {"form_push_button", kGet, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new form for each case, so neither the focus nor the keys of the case before show in
        // the picture.
        MakeSample();
        SetFocus(Item(c.focus));
        for (UINT vk : c.keys) Keys({vk});
        // An expectation and not an assertion: after a mismatch the form is still destroyed and
        // the remaining cases are still compared.
        EXPECT_TRUE(testing_support::MatchesGolden(
            Shot(), testing_support::SourceTestPath("platform/controls/golden/" +
                                                    std::string(c.file) + "_240x266.png")));
        DestroyWindow(form_);
        form_ = nullptr;
    }
}

// The smallest screen, 176 × 220 (a client area of 176 × 180): rows of 16 and 20 pixels.
TEST_F(FormGoldenTest, TheTaskEditorsControlsOnTheSmallScreen) {
    const DWORD box = kShown | BS_AUTOCHECKBOX;
    // A vector, because the seven day buttons are appended before the form is made.
    std::vector<controls_test::FormItem> items = {
        {kType, u"ListBox", u"", kShown | WS_BORDER | LBS_NOTIFY, {5, 5, 171, 25}},
        {kTypeSpin, UPDOWN_CLASSW, u"选择任务 ", WS_VISIBLE | 0x0277, {0, 0, 10, 10}},
        {kStart, DATETIMEPICK_CLASSW, u"", kShown | DTS_TIMEFORMAT, {5, 35, 83, 51}},
        {kEnd, DATETIMEPICK_CLASSW, u"", kShown | DTS_TIMEFORMAT, {93, 35, 171, 51}},
        {kStartLabel, u"Static", u"静态", WS_VISIBLE, {5, 56, 83, 72}},
        {kEndLabel, u"Static", u"静态", WS_VISIBLE, {93, 56, 171, 72}},
        {kHalf, u"Button", u"开启半点钟声", box, {5, 82, 171, 98}},
        {1065, u"Static", u"周期:", WS_VISIBLE, {5, 143, 39, 159}},
    };
    const char16_t* const days[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    // Columns start every 44 pixels at 5, 49, 93 and 137. The label takes the first place of the
    // upper row, so three days follow it and four stand below. The last column ends at 137 + 34 =
    // 171, level with the controls above.
    const POINT at[] = {{49, 143}, {93, 143}, {137, 143}, {5, 159},
                        {49, 159}, {93, 159}, {137, 159}};
    for (int k = 0; k < 7; ++k)
        items.push_back({static_cast<WORD>(kSunday + k),
                         u"Button",
                         days[k],
                         box,
                         {at[k].x, at[k].y, at[k].x + 34, at[k].y + 16}});
    MakeForm(items, 176, 180);
    for (const char16_t* type : {u" 无", u" 鸣钟精灵"})
        SendMessageW(Item(kType), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SendMessageW(Item(kTypeSpin), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(kType)), 0);
    SendMessageW(Item(kType), LB_SETCURSEL, 1, 0);
    SetPickerTime(kStart, 6);
    SetPickerTime(kEnd, 22);
    SetDlgItemTextW(form_, kStartLabel, u"开始报时");
    SetDlgItemTextW(form_, kEndLabel, u"结束报时");
    // k % 6 is 0 for k = 0 and k = 6, so the first and last day are cleared and the five between
    // are checked.
    for (int k = 0; k < 7; ++k) SendMessageW(Item(kSunday + k), BM_SETCHECK, k % 6 != 0, 0);
    SendMessageW(Item(kHalf), BM_SETCHECK, BST_CHECKED, 0);
    // Keys go to the control with the focus, so the focus is set before the key is sent.
    SetFocus(Item(kType));
    Keys({VK_DOWN});
    EXPECT_TRUE(testing_support::MatchesGolden(
        Shot(176, 180),
        testing_support::SourceTestPath("platform/controls/golden/task_form_176x180.png")));
}

TEST_F(FormGoldenTest, TheSpinnersListOpenedFullScreen) {
    MakeSample();
    // With the three strings of MakeSample the list now has seven. They go in at the end, so the
    // selection stays on the second.
    for (const char16_t* type : {u" 个性闹钟", u" 定时重启", u" 定时关机", u" 情景模式"})
        SendMessageW(Item(kType), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    SetFocus(Item(kType));
    KeyOpeningList(VK_RETURN, {VK_DOWN, 0, VK_ESCAPE});
    // From the list's top (the shell, which is not running here, draws the title bar
    // above it) to the bottom of the screen, with the soft-key bar.
    const controls_test::Seen& seen = controls_test::SeenInFront();
    // The copy below reads rows up to 319, so a lower screen has to stop the test here.
    ASSERT_GE(seen.screen.height(), 320);
    const int top = static_cast<int>(seen.rect.top);
    ASSERT_GT(top, 0);
    // Screen row y becomes row y - top of the shot. A list starting at row 26, for example, would
    // give a shot 294 rows high.
    platform::Surface shot(240, 320 - top);
    for (int y = top; y < 320; ++y)
        for (int x = 0; x < 240; ++x) shot.Set(x, y - top, seen.screen.At(x, y) & 0xFFFFFF);
    EXPECT_TRUE(testing_support::MatchesGolden(
        shot,
        testing_support::SourceTestPath("platform/controls/golden/expanded_list_240x320.png")));
}

}  // namespace
