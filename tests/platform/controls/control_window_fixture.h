// A top-level parent window that records what its controls notify, on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "commctrl.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/image_list_table.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_manager.h"
#include "testing/virtual_clock.h"
#include "tests/platform/controls/notification_recorder.h"
#include "winuser.h"

namespace controls_test {

// Runs control tests against a real top-level window on the virtual clock. SetUp registers the
// classes, notes how many windows, drawing handles and image lists exist, empties the shared
// recording and then creates the parent, whose window procedure is the recording one. CreateList
// puts a list view into that parent and tells the recording which sender and id to expect.
// TearDown destroys the parent, and its child windows with it, before it compares the three counts
// with those noted.
class ControlWindowTest : public testing_support::VirtualClockTest {
protected:
    static constexpr UINT_PTR kListId = 1013;

    void SetUp() override {
        VirtualClockTest::SetUp();
        platform::RegisterControlClasses();
        WNDCLASSW cls;
        // Nothing here unregisters the class, so a later test in the same process finds it and
        // skips this block.
        if (!GetClassInfoW(nullptr, kParentClass, &cls)) {
            cls.lpfnWndProc = RecordingParentProc;
            cls.lpszClassName = kParentClass;
            cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
            RegisterClassW(&cls);
        }
        // Counted after registration, so that whatever registering the classes allocates belongs
        // to the baseline and is not reported as a leak.
        windowsBefore_ = platform::WindowManager::Instance().WindowCount();
        gdiBefore_ = platform::GdiObjectCount();
        listsBefore_ = platform::LiveImageListCount();
        CurrentRecording() = Recording();
        parent_ = CreateWindowExW(0, kParentClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 266,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        SetForegroundWindow(parent_);
    }

    void TearDown() override {
        // TearDown also runs when the assertion in SetUp fails, and then there is no window to
        // destroy.
        if (parent_ != nullptr) DestroyWindow(parent_);
        EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), windowsBefore_)
            << "windows left";
        EXPECT_EQ(platform::LiveImageListCount(), listsBefore_) << "image lists leaked";
        EXPECT_EQ(platform::GdiObjectCount(), gdiBefore_) << "drawing handles leaked";
        VirtualClockTest::TearDown();
    }

    HWND CreateList(DWORD style, int height = 264, int width = 240) {
        // For a child window the menu parameter carries the control id.
        HWND list = CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                    0, 0, width, height, parent_, reinterpret_cast<HMENU>(kListId),
                                    nullptr, nullptr);
        CurrentRecording().expectedFrom = list;
        CurrentRecording().expectedId = kListId;
        return list;
    }

    // Lets the window manager deliver what is posted and paint what is invalid.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }

    static constexpr const char16_t* kParentClass = u"ControlsTestParent";
    HWND parent_ = nullptr;

private:
    std::size_t windowsBefore_ = 0;
    std::size_t gdiBefore_ = 0;
    std::size_t listsBefore_ = 0;
};

}  // namespace controls_test
