// The phone's identity read through the line API from the model's line devices: which
// device is taken, how the serial number is cleaned and cut, and that every failure leaves
// the buffers empty with nothing left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/phone_identity.h"
#include "platform/hardware/current_model.h"
#include "platform/telephony/bluetooth_radio.h"
#include "platform/telephony/line_service.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace {

using platform::LineDeviceModel;

class PhoneIdentityTest : public testing_support::VirtualClockTest {
protected:
    void TearDown() override {
        platform::SetCurrentModel(saved_);
        platform::LineService::Instance().Reset();
        platform::BluetoothRadio::Instance().Reset();
        VirtualClockTest::TearDown();
    }

    void UseLines(const std::vector<LineDeviceModel>& lines) {
        platform::DeviceModel model;
        model.lines = lines;
        platform::SetCurrentModel(model);
        platform::LineService::Instance().Reset();
    }

private:
    platform::DeviceModel saved_ = platform::CurrentModel();
};

LineDeviceModel Line(std::u16string serial, std::u16string subscriber = u"460001234567890",
                     std::u16string name = u"Cellular Line") {
    LineDeviceModel line;
    line.name = std::move(name);
    line.serialNumber = std::move(serial);
    line.subscriberNumber = std::move(subscriber);
    return line;
}

LineDeviceModel Without(LineDeviceModel line, bool sim, bool opens, DWORD state = 5) {
    line.sim = sim;
    line.opens = opens;
    line.equipmentState = state;
    return line;
}

struct IdentityCase {
    const char* name;
    std::vector<LineDeviceModel> lines;
    std::u16string imei;
    std::u16string imsi;
    int result;
};

TEST_F(PhoneIdentityTest, TheCellularLineGivesTheCleanedSerialAndTheSubscriberNumber) {
    const std::u16string imsi = u"460001234567890";
    const IdentityCase cases[] = {
        {"plain", {Line(u"356789012345675")}, u"356789012345675", imsi, 1},
        {"dashes become zeros", {Line(u"35-123456-789012-3")}, u"350123456078901203", imsi, 1},
        {"a carriage return ends it",
         {Line(u"356789012345675\r\n-SV:01")},
         u"356789012345675",
         imsi,
         1},
        {"a line feed ends it", {Line(u"35-6789\n01")}, u"3506789", imsi, 1},
        {"no serial number", {Line(u"")}, u"", imsi, 1},
        {"no subscriber number", {Line(u"356789012345675", u"")}, u"356789012345675", u"", 1},
        {"the highest index of the name wins",
         {Line(u"1111"), Line(u"2222", imsi, u"Modem"), Line(u"3333"), Line(u"4444")},
         u"4444",
         imsi,
         1},
        {"another line first", {Line(u"9", imsi, u"Modem"), Line(u"1234")}, u"1234", imsi, 1},
        {"the name in another case", {Line(u"1234", imsi, u"cellular line")}, u"", u"", 0},
        {"no line devices", {}, u"", u"", 0},
        {"no SIM", {Without(Line(u"1234"), false, true)}, u"", u"", 0},
        {"radio off", {Without(Line(u"1234"), true, true, 1)}, u"", u"", 0},
        {"the line refuses to open", {Without(Line(u"1234"), true, false)}, u"", u"", 0},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseLines(c.lines);
        WCHAR imei[MAX_PATH] = {0};
        WCHAR imsiOut[MAX_PATH] = {0};
        EXPECT_EQ(GetPhoneIdentity(imei, imsiOut), c.result);
        EXPECT_EQ(std::u16string(imei), c.imei);
        EXPECT_EQ(std::u16string(imsiOut), c.imsi);
        EXPECT_EQ(platform::LineService::Instance().ApplicationCount(), 0u);
        EXPECT_EQ(platform::LineService::Instance().LineCount(), 0u);
    }
}

// A line that supports only versions below 2.0 is not the one asked for.
TEST_F(PhoneIdentityTest, OnlyALineOfVersionTwoIsFound) {
    LineDeviceModel old = Line(u"1111");
    old.apiHigh = 0x00010004;
    UseLines({Line(u"2222"), old});
    HLINEAPP app = nullptr;
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(
                  &app, nullptr, [](DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {},
                  u"test", &devices),
              0);
    EXPECT_EQ(FindLineDevice(app, devices, 0x00020000, 0x00020000, CELLULAR_LINE_NAME), 0);
    EXPECT_EQ(FindLineDevice(app, devices, 0x00010004, 0x00010004, CELLULAR_LINE_NAME), 1);
    EXPECT_EQ(FindLineDevice(app, devices, 0x00020000, 0x00020000, u"Modem"), -1);
    EXPECT_EQ(FindLineDevice(app, 0, 0x00020000, 0x00020000, CELLULAR_LINE_NAME), -1);
    lineShutdown(app);
}

// Numbers longer than the buffers are cut at 259 characters, the NUL in the last place.
TEST_F(PhoneIdentityTest, NumbersOfFiveHundredCharactersAreCutToTheBuffer) {
    const std::u16string serial(500, u'7');
    const std::u16string subscriber(500, u'4');
    UseLines({Line(serial, subscriber)});
    WCHAR imei[MAX_PATH + 1];
    WCHAR imsi[MAX_PATH + 1];
    std::fill(std::begin(imei), std::end(imei), u'#');
    std::fill(std::begin(imsi), std::end(imsi), u'#');
    imei[0] = imsi[0] = 0;
    EXPECT_EQ(GetPhoneIdentity(imei, imsi), 1);
    EXPECT_EQ(std::u16string(imei), serial.substr(0, 259));
    EXPECT_EQ(std::u16string(imsi), subscriber.substr(0, 259));
    EXPECT_EQ(imei[MAX_PATH], u'#') << "nothing is written past the buffer";
    EXPECT_EQ(imsi[MAX_PATH], u'#');
}

}  // namespace
