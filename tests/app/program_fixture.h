// A phone in virtual time with the program's resources, a fresh device and a chosen screen,
// on which the program's own code runs on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/hardware/device_model.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace app_testing {

class ProgramTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen (and platform type) of this test's phone; 240 x 320 Smartphone by default.
    // Call it before anything runs.
    void UseScreen(int width, int height,
                   platform::PlatformType type = platform::PlatformType::Smartphone);

    // Runs `script` on a platform thread of its own while `body` runs on the test's
    // thread, and waits for the script to end. The script drives the program through its
    // windows, in virtual time.
    void RunBeside(const std::function<void()>& script, const std::function<void()>& body);

    // WinMain with this command line, as the phone's start-up calls it.
    int RunWinMain(const WCHAR* pszCmdLine);

    // Lets every other platform thread finish what it was doing (a heartbeat that was
    // killed, a script) by passing `ms` of phone time.
    void Settle(DWORD ms = 10);

    // Milliseconds of phone time since the test began.
    DWORD Now() const;

    // The events of kind `ev` the phone has logged since the test began.
    std::vector<nlohmann::json> Events(const std::string& ev) const;

private:
    std::unique_ptr<testing_support::TempDevice> device_;
    std::string eventLog_;
    HINSTANCE savedInstance_ = nullptr;
};

// The window of class "Dialog" with exactly this title, or NULL.
HWND FindDialog(const WCHAR* pszTitle);

}  // namespace app_testing
