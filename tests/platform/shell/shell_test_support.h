// Fixtures shared by the shell tests: a phone in virtual time with its shell running,
// test resources with soft-key bars, a window that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "aygshell.h"
#include "platform/gdi/surface.h"
#include "platform/hardware/device_model.h"
#include "platform/kernel/resource_bundle.h"
#include "testing/virtual_clock.h"
#include "winbase.h"
#include "winuser.h"

namespace shell_test {

inline constexpr int kEditId = 1000;

// Ids of the test resources (resources.cpp).
inline constexpr UINT kBarMain = 102;      // "隐藏" 40007 | "菜单" drop-down
inline constexpr UINT kBarOk = 104;        // "确定" 1 only
inline constexpr UINT kBarOkCancel = 107;  // "确定" 1 | "取消" 2
inline constexpr UINT kBarGrayed = 150;    // a disabled left key, a menu with a grayed row
inline constexpr UINT kBarShort = 160;     // says two keys, holds one
inline constexpr UINT kBarNoPopup = 161;   // a drop-down key whose pop-up is missing
inline constexpr UINT kBarMenuText = 162;  // key texts from the menu: no string ids

// The drop-down of bar 102: 40009 报时, separator, 40062 声音, 40046 设置, separator,
// 40034 信息, 40014 关于, separator, 40008 退出.
inline constexpr UINT kMainMenu[] = {40009, 0, 40062, 40046, 0, 40034, 40014, 0, 40008};

const platform::ResourceBundle& TestResources();
HINSTANCE TestModule();

// A notification icon from rows of '#' (opaque white) and '.' (see-through), as many rows
// as each has pixels (at most 16).
HICON IconFromRows(const std::vector<const char*>& rows);

// One recorded message.
struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    friend bool operator==(const Message&, const Message&) = default;
};
std::string Describe(const std::vector<Message>& messages);
inline void PrintTo(const Message& m, std::ostream* os) { *os << Describe({m}); }

// The shell's keys reach the window in front; these record what arrives. The test's
// windows live on a program thread of their own, as the program's do, running its message
// loop (and a menu's loop inside it); the test thread drives the keypad and looks.
class ShellTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `work` on the program thread and waits for it. Not while a menu is open: the
    // menu's loop, as the phone's, drops thread messages.
    void OnProgram(const std::function<void()>& work);
    // Starts `work` on the program thread and returns at once (for what runs a modal loop
    // of its own, such as a message box).
    void StartOnProgram(std::function<void()> work);
    // Lets every thread of the phone finish what it has to do (in virtual time the clock
    // moves only once they all wait).
    void Settle();
    // A key of the keypad, pressed and released.
    void Key(UINT vk);
    void KeyDown(UINT vk);
    void KeyUp(UINT vk);

    // A visible top-level window of class "ShellTestWindow", activated, which records
    // WM_COMMAND, WM_HOTKEY and WM_CLOSE. `owner` makes it an owned window.
    HWND MakeWindow(HWND owner = nullptr, const char16_t* title = u"测试 ");
    // A modeless dialog (class "Dialog") placed by SHInitDialog between the bars,
    // activated, which records WM_COMMAND and WM_HOTKEY. With `edit` it holds an edit box
    // (id kEditId) with the text "abc" and the focus; with `text` a static text.
    HWND MakeDialog(HWND owner, const char16_t* title, bool edit = false,
                    const char16_t* text = nullptr);
    // A bar for `parent` from the test resources.
    HWND MakeBar(HWND parent, UINT barId, DWORD flags = 0);
    void OverrideBack(HWND bar);
    std::vector<Message> Take();  // what was recorded, and forget it
    // The screen as the phone shows it: the windows and the shell's bars over them.
    platform::Surface Screenshot();

    // The screen the phone has for the test; the shell starts with it.
    virtual SIZE Screen() const { return {240, 320}; }

private:
    static DWORD ProgramMain(LPVOID self);

    platform::DeviceModel savedModel_;
    std::size_t gdiBefore_ = 0;
    HANDLE program_ = nullptr;
    DWORD programId_ = 0;
    HANDLE done_ = nullptr;
};

}  // namespace shell_test
