// The Bluetooth mode, and the radio switch that takes Bluetooth with it on some phones.
#include <string>
#include <vector>

#include "telephony_test_support.h"
#include "windows.h"

namespace {

using telephony_test::EventRecorder;
using telephony_test::TelephonyTest;

// Each test installs a phone model first and then works through the public Bluetooth and line
// functions, so the mode is checked as a program would see it.
class BluetoothTest : public TelephonyTest {
protected:
    // Sets only the Bluetooth fields; the rest of the phone keeps the defaults of DeviceModel.
    void UseBluetooth(bool present, DWORD mode, bool radioSwitchTurnsOff = false) {
        platform::DeviceModel model;
        model.bluetooth.present = present;
        model.bluetooth.mode = mode;
        model.bluetooth.radioSwitchTurnsOff = radioSwitchTurnsOff;
        UseModel(model);
    }
    // Switches the phone radio as the flight-mode switch does.
    void SwitchRadio(DWORD state) {
        HLINEAPP app = nullptr;
        DWORD devices = 0;
        // ASSERT_EQ returns from this function only, not from the calling test, and needs the
        // function to be void.
        ASSERT_EQ(
            lineInitialize(
                &app, nullptr, [](DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {},
                nullptr, &devices),
            0);
        HLINE line = nullptr;
        ASSERT_EQ(lineOpen(app, 0, &line, 0x00020000, 0, 0, 6, 4, nullptr), 0);
        lineSetEquipmentState(line, state);
        // The line is closed before the application that owns it is shut down.
        lineClose(line);
        lineShutdown(app);
    }
};

DWORD Mode() {
    // A failed BthGetMode leaves this value in place, so a failure shows up as a number that is
    // none of the modes.
    DWORD mode = 0xFFFFFFFF;
    BthGetMode(&mode);
    return mode;
}

TEST_F(BluetoothTest, TheModeStartsAsTheModelSaysAndIsSetAndLogged) {
    EventRecorder events;
    UseBluetooth(true, BTH_DISCOVERABLE);
    EXPECT_EQ(Mode(), BTH_DISCOVERABLE);
    EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS);
    EXPECT_EQ(Mode(), BTH_POWER_OFF);
    EXPECT_EQ(BthSetMode(BTH_CONNECTABLE), ERROR_SUCCESS);
    EXPECT_EQ(Mode(), BTH_CONNECTABLE);
    EXPECT_EQ(BthSetMode(3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Mode(), BTH_CONNECTABLE);
    EXPECT_EQ(BthGetMode(nullptr), ERROR_INVALID_PARAMETER);
    // Only the two accepted changes are logged. Installing the model writes no line although it
    // sets a mode, and neither does the refused 3.
    EXPECT_EQ(events.Lines("bluetooth"),
              (std::vector<std::string>{R"({"mode":0})", R"({"mode":1})"}));
}

TEST_F(BluetoothTest, APhoneWithoutBluetoothLeavesTheReadingAsItWas) {
    UseBluetooth(false, BTH_CONNECTABLE);
    DWORD mode = 0xFFFFFFFF;
    EXPECT_EQ(BthGetMode(&mode), ERROR_SERVICE_NOT_ACTIVE);
    // The caller's variable must stay untouched, so a program that ignores the result still sees
    // its own starting value.
    EXPECT_EQ(mode, 0xFFFFFFFFu);
    EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SERVICE_NOT_ACTIVE);
}

TEST_F(BluetoothTest, TheRadioSwitchTurnsBluetoothOffOnlyWhereTheModelSaysSo) {
    struct Case {
        bool turnsOff;
        DWORD before;
        DWORD radioFrom;
        DWORD radioTo;
        DWORD after;
        std::vector<std::string> events;
    };
    // With the flag set, 5 to 1 takes the mode to off and logs one line; if Bluetooth is off
    // already, the mode stays and nothing is logged. The step from 5 to 4 shows that leaving full
    // operation is not enough.
    const Case cases[] = {
        {true, BTH_DISCOVERABLE, 5, 1, BTH_POWER_OFF, {R"({"mode":0})"}},
        {true, BTH_CONNECTABLE, 5, 1, BTH_POWER_OFF, {R"({"mode":0})"}},
        {true, BTH_POWER_OFF, 5, 1, BTH_POWER_OFF, {}},
        // Only the switch to off takes Bluetooth along, and only from on.
        {true, BTH_DISCOVERABLE, 1, 1, BTH_DISCOVERABLE, {}},
        {true, BTH_DISCOVERABLE, 1, 5, BTH_DISCOVERABLE, {}},
        {true, BTH_DISCOVERABLE, 5, 4, BTH_DISCOVERABLE, {}},
        {false, BTH_DISCOVERABLE, 5, 1, BTH_DISCOVERABLE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.turnsOff << " " << c.before << " " << c.radioFrom << "->" << c.radioTo);
        platform::DeviceModel model;
        model.bluetooth.mode = c.before;
        model.bluetooth.radioSwitchTurnsOff = c.turnsOff;
        // SwitchRadio opens device 0, the front of this list, so the starting state has to be set
        // here.
        model.lines.front().equipmentState = c.radioFrom;
        UseModel(model);
        // Created after the model is installed and anew for each case, so that it holds just what
        // this switch causes.
        EventRecorder events;
        SwitchRadio(c.radioTo);
        EXPECT_EQ(Mode(), c.after);
        EXPECT_EQ(events.Lines("bluetooth"), c.events);
    }
}

}  // namespace
