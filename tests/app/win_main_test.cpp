// The process entry: screens it refuses, the "Close" start, and a second start handing over
// to a running instance, which the tests stand in for with its mutex and windows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "app/main_dlg.h"
#include "app/program_fixture.h"
#include "app/resource_ids.h"
#include "platform/kernel/utf_convert.h"
#include "platform/user/window_manager.h"

namespace {

using app_testing::FindDialog;
using platform::PlatformType;

class WinMainTest : public app_testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        g_hInstance = nullptr;  // WinMain sets it only once it runs on
    }
};

// The texts of a window's children.
std::vector<std::u16string> ChildTexts(HWND hwnd) {
    std::vector<std::u16string> texts;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[512] = {};
        GetWindowTextW(child, text, 512);
        texts.push_back(text);
    }
    return texts;
}

// ---------------------------------------------------------------------------------------
// Refusal

struct RefusalCase {
    const char* name;
    int width;
    int height;
    PlatformType type;
    const WCHAR* commandLine;
};

class RefusalTest : public WinMainTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ShowsTheNotSupportedBoxAndEndsWithoutStarting) {
    const RefusalCase& c = GetParam();
    UseScreen(c.width, c.height, c.type);

    bool boxSeen = false;
    std::vector<std::u16string> texts;
    int result = -1;
    RunBeside(
        [&] {
            Sleep(100);
            HWND box = FindDialog(u"暂不支持");
            boxSeen = box != nullptr && IsWindowVisible(box);
            if (box == nullptr) return;
            texts = ChildTexts(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        [&] { result = RunWinMain(c.commandLine); });

    EXPECT_EQ(result, 0);
    ASSERT_TRUE(boxSeen);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind(u"《鸣钟精灵》目前暂不支持您手机,后续版本将会支持!", 0), 0u);
    // Nothing else has happened: no instance handle, no command line, no main window, and
    // the single-instance mutex was never made.
    EXPECT_EQ(g_hInstance, nullptr);
    EXPECT_EQ(g_szCmdLine[0], 0);
    EXPECT_EQ(g_pMainDlg, nullptr);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Orlivan");
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mutex);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RefusalTest,
    testing::Values(RefusalCase{"SmartphoneVga", 480, 640, PlatformType::Smartphone, u""},
                    RefusalCase{"PocketPcQvga", 240, 320, PlatformType::PocketPC, u""},
                    RefusalCase{"PocketPcLandscape", 320, 240, PlatformType::PocketPC, u""},
                    RefusalCase{"SmartphoneSquare", 240, 240, PlatformType::Smartphone, u""},
                    // The screen test comes before the command line.
                    RefusalCase{"CloseOnVga", 480, 640, PlatformType::Smartphone, u"Close"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// A stand-in for a running instance: its mutex, and windows of class "Dialog" with the
// titles a second start looks for, all hidden. Each records the private messages it gets.

struct StandInWindow {
    std::u16string title;
    HWND hwnd = nullptr;
    std::vector<UINT> messages;
};

INT_PTR StandInProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongW(hwnd, DWL_USER, lParam);
        return FALSE;
    }
    auto* window = reinterpret_cast<StandInWindow*>(GetWindowLongW(hwnd, DWL_USER));
    if (window != nullptr && message >= WM_USER) window->messages.push_back(message);
    return FALSE;
}

class RunningInstance {
public:
    explicit RunningInstance(const std::vector<std::u16string>& titles) {
        mutex_ = CreateMutexW(nullptr, FALSE, u"Orlivan");
        windows_.reserve(titles.size());
        for (const std::u16string& title : titles) {
            StandInWindow& window = windows_.emplace_back();
            window.title = title;
            DLGTEMPLATE tmpl;
            tmpl.style = WS_POPUP;
            tmpl.cx = 100;
            tmpl.cy = 100;
            tmpl.caption = window.title.c_str();
            window.hwnd = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, StandInProc,
                                                     reinterpret_cast<LPARAM>(&window));
        }
    }
    ~RunningInstance() {
        for (StandInWindow& window : windows_) DestroyWindow(window.hwnd);
        CloseHandle(mutex_);
    }

    // Delivers what was posted to the windows.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    StandInWindow& Window(const std::u16string& title) {
        for (StandInWindow& window : windows_) {
            if (window.title == title) return window;
        }
        throw std::logic_error("no stand-in window of that title");
    }
    const std::vector<StandInWindow>& windows() const { return windows_; }
    bool MutexStillNamed() const {
        HANDLE probe = CreateMutexW(nullptr, FALSE, u"Orlivan");
        const bool exists = GetLastError() == ERROR_ALREADY_EXISTS;
        CloseHandle(probe);
        return exists;
    }

private:
    HANDLE mutex_ = nullptr;
    std::vector<StandInWindow> windows_;
};

struct HandOverCase {
    const char* name;
    std::vector<std::u16string> titles;  // windows of the running instance
    const WCHAR* commandLine;
    std::u16string front;  // the window brought to the front; empty for none
    bool mainToldToShow;   // "鸣钟精灵 " got UM_SHOW_MAIN
};

class HandOverTest : public WinMainTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, BringsTheRunningInstanceForwardInItsOrder) {
    const HandOverCase& c = GetParam();
    RunningInstance running(c.titles);
    const std::size_t windowsBefore = platform::WindowManager::Instance().WindowCount();

    EXPECT_EQ(RunWinMain(c.commandLine), 0);
    running.Pump();

    for (const StandInWindow& window : running.windows()) {
        SCOPED_TRACE(platform::ToUtf8(window.title));
        const bool isFront = window.title == c.front;
        EXPECT_EQ(IsWindowVisible(window.hwnd) != FALSE, isFront);
        if (isFront) {
            EXPECT_EQ(GetForegroundWindow(), window.hwnd);
        }
        const bool toldToShow = window.messages == std::vector<UINT>{UM_SHOW_MAIN};
        EXPECT_EQ(toldToShow, c.mainToldToShow && window.title == u"鸣钟精灵 ");
        if (!toldToShow) {
            EXPECT_TRUE(window.messages.empty());
        }
    }
    // The second start built no window of its own and left the running one its mutex.
    EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), windowsBefore);
    EXPECT_EQ(g_pMainDlg, nullptr);
    EXPECT_TRUE(running.MutexStillNamed());
}

const std::vector<std::u16string> kAllTitles = {u"鸣钟精灵 ",    u"声音设置 ", u"声音编辑 ",
                                                u"键码获取 ",    u"选择情景 ", u"选择任务 ",
                                                u"选择音量模式 "};

INSTANTIATE_TEST_SUITE_P(
    Windows, HandOverTest,
    testing::Values(
        // The expanded volume-mode list comes first, and the main window hears nothing.
        HandOverCase{"VolumeModeListFirst", kAllTitles, u"", u"选择音量模式 ", false},
        HandOverCase{"TaskSpinnerBeforeProfiles",
                     {u"鸣钟精灵 ", u"选择情景 ", u"选择任务 "},
                     u"",
                     u"选择任务 ",
                     false},
        HandOverCase{
            "ProfileSpinner", {u"鸣钟精灵 ", u"键码获取 ", u"选择情景 "}, u"", u"选择情景 ", false},
        HandOverCase{
            "KeyCaptureBeforeSoundEditor", {u"声音编辑 ", u"键码获取 "}, u"", u"键码获取 ", false},
        HandOverCase{"SoundEditor", {u"鸣钟精灵 ", u"声音编辑 "}, u"", u"声音编辑 ", false},
        // The main window showing its sound list.
        HandOverCase{"MainWindowWithSounds", {u"声音设置 "}, u"", u"声音设置 ", false},
        // A hidden main window is told to show itself; the second start shows nothing.
        HandOverCase{"HiddenMainWindow", {u"鸣钟精灵 "}, u"", u"", true},
        // "close" is not "Close": a second start like any other.
        HandOverCase{"LowerCaseClose", {u"鸣钟精灵 "}, u"close", u"", true},
        // Titles must match exactly, trailing blank and all.
        HandOverCase{"TitlesWithoutTheirBlank", {u"鸣钟精灵", u"声音编辑"}, u"", u"", false},
        HandOverCase{"NothingFound", {}, u"Hide", u"", false}),
    [](const testing::TestParamInfo<HandOverCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// "Close"

TEST_F(WinMainTest, CloseEndsAtOnceAndTouchesNothing) {
    RunningInstance running({u"鸣钟精灵 ", u"声音编辑 "});
    const std::size_t windowsBefore = platform::WindowManager::Instance().WindowCount();
    const DWORD before = Now();

    EXPECT_EQ(RunWinMain(u"Close"), 0);
    running.Pump();

    EXPECT_EQ(Now(), before);
    EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), windowsBefore);
    for (const StandInWindow& window : running.windows()) {
        EXPECT_FALSE(IsWindowVisible(window.hwnd));
        EXPECT_TRUE(window.messages.empty());
    }
    EXPECT_EQ(g_hInstance, nullptr);
    EXPECT_EQ(g_szCmdLine[0], 0);
}

}  // namespace
