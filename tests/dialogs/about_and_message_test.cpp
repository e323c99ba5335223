#include <gtest/gtest.h>

#include <string>

#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "dialogs/about_dlg.h"
#include "dialogs/msg_dlg.h"
#include "mmsystem.h"
#include "testing/golden_image.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

class AboutAndMessageTest : public dialogs_test::DialogsTest {
protected:
    std::u16string Text(HWND hwnd) {
        WCHAR text[512] = {};
        GetWindowTextW(hwnd, text, 512);
        return text;
    }
};

// The About box: icon, name and version, the three lines; Back stays, "返回" closes and
// hands the active dialog back.
TEST_F(AboutAndMessageTest, AboutShowsTheProgramAndClosesWithBack) {
    StartOnProgram([] {
        CAboutDlg dlg;
        dlg.DoModal(nullptr);
    });
    HWND about = WaitForDialog(u"关于 鸣钟精灵 ");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(g_hwndActiveDlg, about);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("about_240x320")));

    Key(VK_TBACK);
    EXPECT_TRUE(IsWindow(about)) << "Back does not leave the About box";
    Key(VK_TSOFT1);  // "返回"
    WaitProgram();
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(g_hwndActiveDlg, nullptr);
}

// The message form: title and text, the text filling the client area less 5 pixels a
// side; "确定" returns 1 and nothing touches the volume.
TEST_F(AboutAndMessageTest, MessageBoxShowsItsTextAndReturnsOk) {
    DWORD volumeBefore = 0;
    waveOutSetVolume(nullptr, 0x12345678);
    waveOutGetVolume(nullptr, &volumeBefore);
    int result = -1;
    StartOnProgram([&] {
        result = ShowMessage(nullptr, u"请先安装AudioDll.dll，否则声音将不正常！",
                             u"找不到AudioDll.dll", IDR_MSG_BAR_OK);
    });
    HWND box = WaitForDialog(u"找不到AudioDll.dll");
    ASSERT_NE(box, nullptr);
    HWND text = GetDlgItem(box, IDC_MSG_TEXT);
    EXPECT_EQ(Text(text), u"请先安装AudioDll.dll，否则声音将不正常！");
    EXPECT_TRUE(IsWindowVisible(text));
    RECT client, rc;
    GetClientRect(box, &client);
    GetWindowRect(text, &rc);
    POINT origin = {0, 0};
    ClientToScreen(box, &origin);
    EXPECT_EQ(rc.left - origin.x, 5);
    EXPECT_EQ(rc.top - origin.y, 5);
    EXPECT_EQ(rc.right - rc.left, client.right - 10);
    EXPECT_EQ(rc.bottom - rc.top, client.bottom - 10);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("message_240x320")));

    Key(VK_TBACK);
    EXPECT_TRUE(IsWindow(box)) << "Back does not close the message";
    Key(VK_TSOFT1);  // "确定"
    WaitProgram();
    EXPECT_EQ(result, 1);
    DWORD volumeAfter = 0;
    waveOutGetVolume(nullptr, &volumeAfter);
    EXPECT_EQ(volumeAfter, volumeBefore);
}

// The alarm form hides the text and draws the time as its heading; "完成" returns 0 and each
// snooze entry its minutes.
TEST_F(AboutAndMessageTest, AlarmFormReturnsTheSnoozeMinutes) {
    struct Case {
        UINT command;
        int minutes;
    } cases[] = {{IDM_ALARM_DONE, 0}, {IDM_SNOOZE_01, 1},  {IDM_SNOOZE_05, 5},
                 {IDM_SNOOZE_10, 10}, {IDM_SNOOZE_30, 30}, {IDM_SNOOZE_60, 60}};
    bool first = true;
    for (const Case& c : cases) {
        int result = -1;
        StartOnProgram([&] { result = ShowMessage(nullptr, u"个性闹钟！", u"鸣钟精灵  ", 177); });
        HWND alarm = WaitForDialog(u"鸣钟精灵  ");
        ASSERT_NE(alarm, nullptr);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(alarm, IDC_MSG_TEXT)));
        if (first) {
            EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("alarm_240x320")));
            first = false;
        }
        PostMessageW(alarm, WM_COMMAND, c.command, 0);
        WaitProgram();
        EXPECT_EQ(result, c.minutes) << c.command;
        EXPECT_FALSE(IsWindow(alarm));
    }
}

// The snooze menu of the alarm's right key, by the keypad: the second entry is five minutes.
TEST_F(AboutAndMessageTest, AlarmSnoozeFromTheMenu) {
    int result = -1;
    StartOnProgram([&] { result = ShowMessage(nullptr, nullptr, u"鸣钟精灵  ", 177); });
    ASSERT_NE(WaitForDialog(u"鸣钟精灵  "), nullptr);
    Key(VK_TSOFT2);  // "推迟"
    Key(VK_DOWN);
    Key(VK_RETURN);
    WaitProgram();
    EXPECT_EQ(result, 5);
}

// The alarm as the scheduler starts it: from a timer inside whatever modal loop runs.
int g_nestedAlarm = -1;
void CALLBACK AlarmTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    g_nestedAlarm = ShowMessage(FindWindowW(u"Dialog", u"暂不支持"), nullptr, u"鸣钟精灵  ", 177);
}

// A message box can be open when an alarm comes: each keeps its own form, closes on its
// own key and returns its own outcome.
TEST_F(AboutAndMessageTest, AnAlarmOverAMessageBox) {
    int message = -1;
    g_nestedAlarm = -1;
    StartOnProgram([&] {
        SetTimer(nullptr, 0, 500, AlarmTimerProc);
        message = ShowMessage(nullptr, u"目前暂不支持您手机的分辩率!", u"暂不支持", IDR_MSG_BAR_OK);
    });
    HWND box = WaitForDialog(u"暂不支持");
    ASSERT_NE(box, nullptr);
    HWND ring = WaitForDialog(u"鸣钟精灵  ");
    ASSERT_NE(ring, nullptr);
    // The box under the alarm is laid out again: still the message form.
    SendMessageW(box, WM_SIZE, 0, MAKELPARAM(240, 266));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDC_MSG_TEXT)));
    Key(VK_TSOFT1);  // "完成" of the alarm in front
    EXPECT_FALSE(IsWindow(ring));
    EXPECT_EQ(g_nestedAlarm, 0);
    ASSERT_TRUE(IsWindow(box));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDC_MSG_TEXT)));
    Key(VK_TSOFT1);  // "确定"
    WaitProgram();
    EXPECT_EQ(message, 1);
}

// The About box on the smallest screen: the name and version line shows whole, moved left
// towards the icon, and the lines below wrap inside it.
class AboutSmallScreenTest : public AboutAndMessageTest {
protected:
    SIZE Screen() const override { return {176, 220}; }
};

TEST_F(AboutSmallScreenTest, AboutFitsTheSmallScreen) {
    StartOnProgram([] {
        CAboutDlg dlg;
        dlg.DoModal(nullptr);
    });
    HWND about = WaitForDialog(u"关于 鸣钟精灵 ");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("about_176x220")));
    RECT client;
    GetClientRect(about, &client);
    HWND icon = GetWindow(about, GW_CHILD);
    HWND version = GetWindow(icon, GW_HWNDNEXT);
    ASSERT_EQ(Text(version), u"鸣钟精灵 3.5 正式版");
    for (HWND child = icon; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rc;
        GetWindowRect(child, &rc);
        MapWindowPoints(nullptr, about, reinterpret_cast<LPPOINT>(&rc), 2);
        EXPECT_LE(rc.right, client.right);
        if (child != version) continue;
        RECT iconRect;
        GetWindowRect(icon, &iconRect);
        EXPECT_GT(rc.left - iconRect.left, iconRect.right - iconRect.left) << "beside the icon";
        SIZE text = {};
        HDC hdc = GetDC(version);
        HGDIOBJ font =
            SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(version, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(hdc, u"鸣钟精灵 3.5 正式版", 12, &text);
        SelectObject(hdc, font);
        ReleaseDC(version, hdc);
        EXPECT_GT(text.cx, 60);
        EXPECT_LE(text.cx, rc.right - rc.left) << "the version line is cut off";
    }
    PostMessageW(about, WM_COMMAND, IDM_BACK, 0);
    WaitProgram();
}

}  // namespace
