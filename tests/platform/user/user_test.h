#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/user/window_manager.h"
#include "testing/message_sequence.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace user_test {

using testing_support::ExpectedMessage;
using testing_support::kLParam;
using testing_support::kOptional;
using testing_support::kWParam;
using testing_support::Messages;

// Virtual time, an empty message log, and a check that every window, timer and hotkey a
// test made is gone at its end.
class UserTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        auto& wm = platform::WindowManager::Instance();
        windows_ = wm.WindowCount();
        timers_ = wm.TimerCount();
        hotkeys_ = wm.HotkeyCount();
        Messages().Reset();
    }
    void TearDown() override {
        auto& wm = platform::WindowManager::Instance();
        EXPECT_EQ(wm.WindowCount(), windows_) << "a window outlived the test";
        EXPECT_EQ(wm.TimerCount(), timers_) << "a timer outlived the test";
        EXPECT_EQ(wm.HotkeyCount(), hotkeys_) << "a hotkey outlived the test";
        // Nothing left over for the next test. A window that outlived a failed test may ask
        // to be painted again and again, which no peek takes away: the drain gives up.
        MSG msg;
        int left = 10000;
        while (left-- > 0 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_GE(left, 0) << "messages kept coming after the test";
        VirtualClockTest::TearDown();
    }

    // A recorded top-level window.
    static HWND MakeWindow(const char* name, DWORD style = WS_POPUP | WS_VISIBLE,
                           HWND owner = nullptr, RECT rect = RECT{0, 0, 100, 100}) {
        HWND hwnd = CreateWindowExW(0, testing_support::RecordingClass(), u"", style, rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                                    nullptr, nullptr, nullptr);
        Messages().Name(hwnd, name);
        return hwnd;
    }

    // Runs the thread's messages until none is left.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

private:
    std::size_t windows_ = 0;
    std::size_t timers_ = 0;
    std::size_t hotkeys_ = 0;
};

}  // namespace user_test
