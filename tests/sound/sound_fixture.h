// Phones for the sound tests, in virtual time, with what a new phone ships: the audio library
// in the program folder, the recordings and the system sounds.
//
// SoundPhoneTest runs the program's own code on a program thread of this process, beside
// the shell, with the event log open. PhoneRun drives the built executable through a script
// on a device directory of its own, as a user of the automation would.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "testing/program_thread.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace sound_testing {

// Milliseconds of the day of an event's "t" ("YYYY-MM-DDTHH:MM:SS.mmm").
long EventMs(const nlohmann::json& event);
// The "file" of each audio event with this action, without the program folder.
std::vector<std::string> AudioFiles(const std::vector<nlohmann::json>& events,
                                    const std::string& action);
// The program folder as the phone names it, with its trailing backslash.
extern const char* const kProgramFolder;

class SoundPhoneTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen of the phone for the test; the shell starts with it.
    virtual SIZE Screen() const { return {240, 320}; }

    // Runs `work` on the program thread and waits for it to return.
    void OnProgram(const std::function<void()>& work);
    // Starts `work` on the program thread (a modal dialog); WaitProgram waits for its end.
    void StartOnProgram(std::function<void()> work);
    void WaitProgram();
    // Lets the phone run for ms of its time.
    void Wait(DWORD ms);
    // The top-level window of class "Dialog" with this exact title, once it is up.
    HWND WaitForDialog(const char16_t* title);
    void Key(UINT vk);
    // The phone's screen as it shows now, title bar and soft keys included.
    platform::Surface Screenshot();

    // Values of the settings key.
    void SetSetting(const char16_t* name, DWORD value);
    void SetSetting(const char16_t* name, const std::u16string& value);

    // The events of kind `ev` logged since the test began.
    std::vector<nlohmann::json> Events(const std::string& ev) const;
    // Milliseconds of the day now, on the phone's clock, to compare with EventMs.
    long NowMs() const;
    // When the last window with this title (UTF-8) was shown, to compare with EventMs.
    long ShownMs(const std::string& title) const;

    const testing_support::TempDevice& Device() const { return *device_; }

private:
    std::unique_ptr<testing_support::TempDevice> device_;
    std::string eventLog_;
    testing_support::ProgramThread program_;
    HINSTANCE savedInstance_ = nullptr;
};

// The built phone on a device directory of its own, run headless with a script.
class PhoneRun {
public:
    PhoneRun();
    const std::filesystem::path& device() const { return device_; }
    std::filesystem::path programFolder() const;

    // orlivan-reg on this device, e.g. {"add", "HKCU\\SoftWare\\Orlivan", "/v", ...}.
    void Reg(const std::vector<std::string>& args);
    void SetDword(const std::string& name, DWORD value);
    void SetString(const std::string& name, const std::string& value);

    // Runs `script` from `clock` ("YYYY-MM-DDTHH:MM:SS") and returns the event log; with
    // `capture`, the sound is written there too.
    std::vector<nlohmann::json> Run(const std::string& clock, const std::string& script,
                                    const std::filesystem::path& capture = {});

private:
    testing_support::TempDir dir_;
    std::filesystem::path device_;
};

}  // namespace sound_testing
