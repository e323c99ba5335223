// The system information dialog on a phone in virtual time: its list and soft keys, the
// pages it reads from the device model, the way round them, and how it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "app/resource_ids.h"
#include "commctrl.h"
#include "dialogs/sys_info_dlg.h"
#include "platform/hardware/current_model.h"
#include "platform/kernel/tick_count.h"
#include "platform/kernel/utf_convert.h"
#include "platform/telephony/bluetooth_radio.h"
#include "platform/telephony/line_service.h"
#include "settings/reg_helpers.h"
#include "testing/golden_image.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace {

using Rows = std::vector<std::pair<std::u16string, std::u16string>>;

// Opens the dialog on the program's thread and reads its list back as rows of label and value. The
// device model, the line service, the radio and the tick offset are shared by the whole process,
// so a test may change them freely only because TearDown puts them back.
class SysInfoDlgTest : public dialogs_test::DialogsTest {
protected:
    void TearDown() override {
        // A test that ends with the dialog open leaves the program inside DoModal. It is closed
        // first, so that the program is idle before the model changes under it.
        if (dialog_ != nullptr && IsWindow(dialog_)) {
            PostMessageW(dialog_, WM_COMMAND, IDM_BACK, 0);
            WaitProgram();
        }
        platform::SetCurrentModel(saved_);
        platform::LineService::Instance().Reset();
        platform::BluetoothRadio::Instance().Reset();
        platform::SetTicksAtStart(0);
        // The base fixture is taken down last, since the steps above still use the phone and its
        // program.
        DialogsTest::TearDown();
    }

    // The phone becomes `model`, with the test's screen.
    void UseModel(platform::DeviceModel model) {
        // A newly built model brings its own screen, which would undo the size the fixture has set
        // up.
        model.screen = platform::CurrentModel().screen;
        platform::SetCurrentModel(model);
        // Both services are reset after the new model is in place, the same order as in TearDown,
        // so that they start over with this phone and not the previous one.
        platform::LineService::Instance().Reset();
        platform::BluetoothRadio::Instance().Reset();
    }

    HWND Open() {
        StartOnProgram([] {
            CSysInfoDlg dlg;
            dlg.DoModal(nullptr);
        });
        // The handle is kept in the fixture because the list helpers, Command and TearDown all
        // work on it.
        dialog_ = WaitForDialog(u"系统信息 ");
        return dialog_;
    }

    HWND List() const { return GetDlgItem(dialog_, IDC_INFO_LIST); }

    Rows Shown() const {
        Rows rows;
        const int count = static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < count; ++r)
            rows.emplace_back(dialogs_test::ItemText(List(), r, 0),
                              dialogs_test::ItemText(List(), r, 1));
        return rows;
    }

    // Labels repeat within a page, so nth chooses among equal ones, counting from 0. It is lowered
    // only on a row whose label matches: for nth 1 the first match brings it to 0 and the second
    // is returned.
    std::u16string Value(const std::u16string& label, int nth = 0) const {
        for (const auto& [l, v] : Shown()) {
            if (l == label && nth-- == 0) return v;
        }
        // A missing row gives a text that names the label, so the failure tells it apart from a
        // row with an empty value.
        return u"(no row " + label + u")";
    }

    // The first row's label differs on each of the five pages, so it is enough to tell which one
    // is shown.
    std::u16string Heading() const { return dialogs_test::ItemText(List(), 0, 0); }

    // The message is sent, so the handler has finished when the call returns; Settle then lets the
    // rest of the phone catch up before the list is read.
    void Command(UINT id) {
        SendMessageW(dialog_, WM_COMMAND, id, 0);
        Settle();
    }

    HWND dialog_ = nullptr;

private:
    // Taken when the fixture is built, before the test body can change the model.
    platform::DeviceModel saved_ = platform::CurrentModel();
};

// The list fills the client area: labels in a third, values in the rest less 8 pixels, in
// the caption colour, whole rows selected.
class SysInfoScreenTest : public SysInfoDlgTest, public testing::WithParamInterface<SIZE> {
protected:
    SIZE Screen() const override { return GetParam(); }
};

TEST_P(SysInfoScreenTest, TheListFillsTheClientAreaInTwoColumns) {
    ASSERT_NE(Open(), nullptr);
    // While open, the dialog is the active one; the closing test below checks that the handle is
    // given back.
    EXPECT_EQ(g_hwndActiveDlg, dialog_);
    RECT client, list;
    GetClientRect(dialog_, &client);
    GetClientRect(List(), &list);
    EXPECT_EQ(list.right, client.right);
    const int cx = list.right;
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), cx / 3);
    // With a width of 176 the labels get 58 pixels and the values 176 - 58 - 8 = 110.
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), cx - cx / 3 - 8);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(List(), LVM_GETTEXTCOLOR, 0, 0)),
              GetSysColor(COLOR_ACTIVECAPTION));
    // Masked to the one style, so other extended styles may be set without failing the test.
    EXPECT_EQ(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT,
              LVS_EX_FULLROWSELECT);
}

INSTANTIATE_TEST_SUITE_P(Screens, SysInfoScreenTest,
                         testing::Values(SIZE{176, 220}, SIZE{240, 320}, SIZE{320, 240}),
                         [](const auto& param) {
                             return std::to_string(param.param.cx) + "x" +
                                    std::to_string(param.param.cy);
                         });

// Left and right (4 and 6) go round the five pages; the menu picks one; each is read anew.
TEST_F(SysInfoDlgTest, TheKeysGoRoundTheFivePagesAndTheMenuPicksOne) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Heading(), u"现在时间");
    // Each step starts from the page the one before left, so their order matters. The pages run
    // main, storage, battery, processor, version, and wrap at both ends: left from the main page
    // leads to the version page.
    struct Step {
        UINT key;  // 0: the menu command
        UINT command;
        const char16_t* heading;
    } steps[] = {
        {VK_LEFT, 0, u"版本信息"},
        {VK_RIGHT, 0, u"现在时间"},
        {VK_RIGHT, 0, u"运行内存"},
        {'6', 0, u"交流电"},
        {'6', 0, u"CPU信息"},
        {VK_RIGHT, 0, u"版本信息"},
        {'6', 0, u"现在时间"},
        {'4', 0, u"版本信息"},
        {'4', 0, u"CPU信息"},
        {VK_DOWN, 0, u"CPU信息"},
        {'5', 0, u"CPU信息"},
        {0, IDM_INFO_STORAGE, u"运行内存"},
        {0, IDM_INFO_BATTERY, u"交流电"},
        {0, IDM_INFO_VERSION, u"版本信息"},
        {0, IDM_INFO_MAIN, u"现在时间"},
        {0, 40000, u"现在时间"},
    };
    // The down and '5' keys and the unknown command 40000 must leave the page as it is, so their
    // rows repeat the heading before them.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " command " << s.command);
        if (s.key != 0)
            Key(s.key);
        else
            Command(s.command);
        EXPECT_EQ(Heading(), s.heading);
    }

    // The main page shows the time it was built at, until it is built again.
    EXPECT_EQ(Value(u"时间"), u"08:00:00");
    // The phone runs in virtual time, so this moves its clock by exactly five seconds, and the
    // seconds below can be compared exactly.
    Sleep(5000);
    EXPECT_EQ(Value(u"时间"), u"08:00:00");
    // Choosing the page already shown builds it again, which brings the time up to date.
    Command(IDM_INFO_MAIN);
    EXPECT_EQ(Value(u"时间"), u"08:00:05");
    EXPECT_EQ(Value(u"日期"), u"2007年05月10日");
    EXPECT_EQ(Value(u"星期"), u"星期四");
}

TEST_F(SysInfoDlgTest, BackStaysAndReturnClosesHandingTheActiveDialogBack) {
    ASSERT_NE(Open(), nullptr);
    Key(VK_TBACK);
    EXPECT_TRUE(IsWindow(dialog_)) << "Back only reaches the list";
    Key(VK_TSOFT1);  // "返回"
    WaitProgram();
    EXPECT_FALSE(IsWindow(dialog_));
    // The dialog was opened without an owner, so there is no other dialog to become active and the
    // handle goes back to null.
    EXPECT_EQ(g_hwndActiveDlg, nullptr);
}

// Every page as the default model gives it, row by row.
TEST_F(SysInfoDlgTest, EachPageShowsTheModel) {
    // A model with default values stands in for the current one, so the rows below depend on those
    // defaults alone. Changing a default means changing the rows here.
    platform::DeviceModel model;
    model.bluetooth.mode = 2;
    UseModel(model);
    // A phone up for 90061000 ms when the page is built.
    platform::SetTicksAtStart(90061000u - GetTickCount());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Value(u"蓝牙状态"), u"可发现");
    // 90061 seconds are 25 * 3600 + 61, so one minute and one second remain. The hours run on past
    // 24 and are not turned into days.
    EXPECT_EQ(Value(u"开机经过"), u"25小时01分钟01秒");
    EXPECT_EQ(Value(u"申明"), u"所有信息仅供参考");

    Command(IDM_INFO_STORAGE);
    // The percentages are rounded, not cut: 30 of 64 is 46.9 % and shows as 47, 34 of 64 is 53.1 %
    // and shows as 53. Used and free together make 100 in each group.
    EXPECT_EQ(Shown(), (Rows{{u"运行内存", u""},
                             {u"全部", u"64.00MB"},
                             {u"已用", u"34.00MB(53%)"},
                             {u"可用", u"30.00MB(47%)"},
                             {u"", u""},
                             {u"存储内存", u""},
                             {u"全部", u"128.00MB"},
                             {u"已用", u"44.00MB(34%)"},
                             {u"可用", u"84.00MB(66%)"},
                             {u"", u""},
                             {u"虚拟内存", u""},
                             {u"全部", u"32.00MB"},
                             {u"已用", u"7.00MB(22%)"},
                             {u"可用", u"25.00MB(78%)"}}));

    Command(IDM_INFO_BATTERY);
    // Both batteries use the same four labels, so only the order of the rows tells them apart. The
    // whole page is therefore compared at once.
    EXPECT_EQ(Shown(), (Rows{{u"交流电", u"无"},
                             {u"", u""},
                             {u"主电池", u""},
                             {u"状态", u"高"},
                             {u"容量", u"80%"},
                             {u"可用时间", u"未知"},
                             {u"全部时间", u"未知"},
                             {u"", u""},
                             {u"备用电池", u""},
                             {u"状态", u"高"},
                             {u"容量", u"100%"},
                             {u"可用时间", u"未知"},
                             {u"全部时间", u"未知"}}));

    Command(IDM_INFO_CPU);
    EXPECT_EQ(Shown(), (Rows{{u"CPU信息", u""},
                             {u"", u""},
                             {u"制造商", u"ARM"},
                             {u"类型", u"StrongARM"},
                             {u"级别", u"ARM version 4"},
                             {u"核心数", u"1"},
                             {u"活动数", u"1"},
                             {u"缓存", u"64KB"},
                             {u"页面大小", u"4096"},
                             {u"最小链接", u"65536"},
                             {u"最大链接", u"2147483647"}}));

    Command(IDM_INFO_VERSION);
    EXPECT_EQ(Shown(), (Rows{{u"版本信息", u""},
                             {u"", u""},
                             {u"平台", u"Windows CE"},
                             {u"操作系统", u"Windows Mobile 6.0"},
                             {u"编译版本", u"1236"},
                             {u"CSD 版本", u""},
                             {u"", u""},
                             {u"IMSI", u"460001234567890"},
                             {u"IMEI", u"356789012345675"}}));
    // The page has shown the line's IMSI and IMEI by now; the count of 0 requires that building it
    // left nothing open at the line service.
    EXPECT_EQ(platform::LineService::Instance().ApplicationCount(), 0u);
}

// Models at the edges: no Bluetooth, a battery charging at a level, an empty store, memory
// at its limits, no SIM, a serial number in groups.
TEST_F(SysInfoDlgTest, ModelsAtTheEdgesShowWhatTheyMean) {
    platform::DeviceModel model;
    model.bluetooth.present = false;
    model.battery.acLine = 1;
    // The flag combines high (1) and charging (8); the page shows only the charging state, which
    // wins over the level.
    model.battery.flag = 9;
    model.battery.lifeTime = 3600;
    model.battery.backupFlag = 4;
    // In the Windows power status 255 stands for an unknown percentage, so the page must show the
    // word and not "255%".
    model.battery.backupPercent = 255;
    // One byte short of 4096 MB, which rounds up to 4096.00. Multiplying it by 100 does not fit in
    // 32 bits, so the 100 % below also checks that the share is worked out without overflow.
    model.memory.totalPhys = 0xFFFFFFFF;
    model.memory.availPhys = 0;
    // Totals of zero: the share must come out as 0 % without a division by zero.
    model.memory.totalVirtual = 0;
    model.memory.availVirtual = 0;
    model.memory.storeSize = 0;
    model.memory.storeFree = 0;
    model.processor.type = 2080;
    model.os.major = 4;
    model.os.minor = 20;
    model.os.csdVersion = u"AKU 2.3";
    model.lines[0].serialNumber = u"35-123456-789012-3";
    UseModel(model);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Value(u"蓝牙状态"), u"未知");

    Command(IDM_INFO_STORAGE);
    EXPECT_EQ(Value(u"全部", 0), u"4096.00MB");
    EXPECT_EQ(Value(u"已用", 0), u"4096.00MB(100%)");
    EXPECT_EQ(Value(u"可用", 0), u"0.00MB(0%)");
    // Groups 1 and 2 are the storage and virtual memory, the second and third place where these
    // labels occur on the page.
    for (int store = 1; store <= 2; ++store) {
        EXPECT_EQ(Value(u"全部", store), u"0.00MB");
        EXPECT_EQ(Value(u"已用", store), u"0.00MB(0%)");
        EXPECT_EQ(Value(u"可用", store), u"0.00MB(0%)");
    }

    Command(IDM_INFO_BATTERY);
    EXPECT_EQ(Value(u"交流电"), u"已连接");
    EXPECT_EQ(Value(u"状态", 0), u"充电中");
    EXPECT_EQ(Value(u"可用时间", 0), u"3600");
    EXPECT_EQ(Value(u"状态", 1), u"极低");
    EXPECT_EQ(Value(u"容量", 1), u"未知");

    Command(IDM_INFO_CPU);
    EXPECT_EQ(Value(u"类型"), u"未知");

    Command(IDM_INFO_VERSION);
    EXPECT_EQ(Value(u"操作系统"), u"未知");
    EXPECT_EQ(Value(u"CSD 版本"), u"AKU 2.3");
    EXPECT_EQ(Value(u"IMEI"), u"350123456078901203");

    model.lines[0].sim = false;
    // The dialog stays open while the phone changes. The next command builds the page from the new
    // model, and without a SIM both numbers are empty.
    UseModel(model);
    Command(IDM_INFO_VERSION);
    EXPECT_EQ(Value(u"IMSI"), u"");
    EXPECT_EQ(Value(u"IMEI"), u"");
    EXPECT_EQ(Heading(), u"版本信息") << "the page still shows";

    model.lines.clear();
    UseModel(model);
    // Right from the version page wraps to the main page and left comes back, so the version page
    // is built again, now for a phone with no lines at all.
    Key(VK_RIGHT);
    Key(VK_LEFT);
    EXPECT_EQ(Value(u"IMEI"), u"");
}

// Two owners' phones show two processors; the names compare exactly.
TEST_F(SysInfoDlgTest, TheOwnerDecidesTheProcessorRows) {
    // One dialog serves all the cases; the owner is looked up again each time the processor page
    // is built.
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char16_t* owner;  // null: no value
        const char16_t* shown;
    } cases[] = {
        {u"586W", u"2"}, {u"586w", u"1"}, {INFO_DUAL_OWNER_2, u"2"}, {u"", u"1"}, {nullptr, u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner != nullptr ? platform::ToUtf8(c.owner) : "absent");
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, 0,
                                  nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        if (c.owner != nullptr)
            RegSetString(key, u"Name", c.owner);
        else
            RegDeleteValueW(key, u"Name");
        RegCloseKey(key);
        // Builds the page again after the registry has changed; without this the rows of the case
        // before would still be there.
        Command(IDM_INFO_CPU);
        EXPECT_EQ(Value(u"核心数"), c.shown);
        EXPECT_EQ(Value(u"活动数"), c.shown);
    }
}

TEST_F(SysInfoDlgTest, TheStoragePageLooksRight) {
    ASSERT_NE(Open(), nullptr);
    Command(IDM_INFO_STORAGE);
    // The image contains the memory figures too, so it changes with the model's memory values as
    // well as with the drawing of the list.
    EXPECT_TRUE(testing_support::MatchesGolden(Screenshot(), Golden("sys_info_storage_240x320")));
}

}  // namespace
