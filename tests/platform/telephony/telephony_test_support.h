#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hardware/device_model.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"

namespace telephony_test {

// Virtual time, and a phone of the model the test gives, its radio and Bluetooth at
// their power-on state; every line application is ended and the model put back after the
// test.
class TelephonyTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Powers the phone on again as `model`.
    void UseModel(const platform::DeviceModel& model);

private:
    platform::DeviceModel saved_;
};

// The events of this test's log of one kind, their fields without the time, as JSON text.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    std::vector<std::string> Lines(const std::string& ev) const;

private:
    testing_support::TempDir dir_;
};

// A line device of the model with a name and a version range.
platform::LineDeviceModel Line(const std::u16string& name, DWORD apiLow = 0x00010004,
                               DWORD apiHigh = 0x00020000);

}  // namespace telephony_test
