// A phone in virtual time for the program's dialogs: a fresh device with the program
// installed, the shell running, the program's resources and controls, and a program thread
// that runs the dialogs (modal ones block it) while the test drives the keypad and looks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "testing/program_thread.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace dialogs_test {

class DialogsTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen of the phone for the test; the shell starts with it.
    virtual SIZE Screen() const { return {240, 320}; }

    // Runs `work` on the program thread and waits for it to return.
    void OnProgram(const std::function<void()>& work);
    // Starts `work` on the program thread without waiting (a modal dialog); WaitProgram
    // waits for it to return.
    void StartOnProgram(std::function<void()> work);
    void WaitProgram();
    // Lets every thread of the phone finish what it has to do.
    void Settle();
    // The top-level window of class "Dialog" with this exact title, once it is up; NULL
    // when none comes.
    HWND WaitForDialog(const char16_t* title);
    void Key(UINT vk);

    // The phone's screen as it shows now, title bar and soft keys included.
    platform::Surface Screenshot();
    // tests/dialogs/golden/NAME.png
    static std::filesystem::path Golden(const std::string& name);

    const testing_support::TempDevice& Device() const { return *device_; }

private:
    std::unique_ptr<testing_support::TempDevice> device_;
    testing_support::ProgramThread program_;
    HINSTANCE savedInstance_ = nullptr;
};

// Texts of a list view's rows, column by column; images of column 0.
std::u16string ItemText(HWND list, int row, int column);
int ItemImage(HWND list, int row);
int SelectedRow(HWND list);

}  // namespace dialogs_test
