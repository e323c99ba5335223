/*
 * Puts a described phone under a test and takes it away again, and reads back the events the test
 * caused. The model, line service, radio and event log are shared by the whole process, so each
 * change here is paired with a restore.
 */
#include "telephony_test_support.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/telephony/bluetooth_radio.h"
#include "platform/telephony/line_service.h"

namespace telephony_test {

void TelephonyTest::SetUp() {
    VirtualClockTest::SetUp();
    // Read before UseModel replaces it.
    saved_ = platform::CurrentModel();
    UseModel(platform::DeviceModel{});
}

void TelephonyTest::TearDown() {
    // Ends the test's applications while its model is still in force; the second reset below
    // follows the restored model.
    platform::LineService::Instance().Reset();
    platform::SetCurrentModel(saved_);
    platform::BluetoothRadio::Instance().Reset();
    platform::LineService::Instance().Reset();
    VirtualClockTest::TearDown();
}

void TelephonyTest::UseModel(const platform::DeviceModel& model) {
    platform::SetCurrentModel(model);
    platform::LineService::Instance().Reset();
    platform::BluetoothRadio::Instance().Reset();
}

EventRecorder::EventRecorder() {
    platform::EventLog::Instance().Open((dir_.path() / "events.jsonl").string());
}

// Runs before dir_ is destroyed, so the log is closed before its directory goes.
EventRecorder::~EventRecorder() { platform::EventLog::Instance().Close(); }

std::vector<std::string> EventRecorder::Lines(const std::string& ev) const {
    std::ifstream in(dir_.path() / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::ordered_json::parse(line);
        if (json["ev"] != ev) continue;
        // The time and the kind, already matched, would only clutter comparisons.
        json.erase("t");
        json.erase("ev");
        lines.push_back(json.dump());
    }
    return lines;
}

platform::LineDeviceModel Line(const std::u16string& name, DWORD apiLow, DWORD apiHigh) {
    platform::LineDeviceModel line;
    line.name = name;
    line.apiLow = apiLow;
    line.apiHigh = apiHigh;
    return line;
}

}  // namespace telephony_test
