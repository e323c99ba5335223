#include "shell_test_support.h"

#include <sstream>

#include "platform/hardware/current_model.h"
#include "platform/shell/shell.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace shell_test {

namespace {

constexpr UINT kRunMessage = WM_APP + 1;

std::mutex g_lock;
std::vector<Message> g_recorded;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_HOTKEY:
        case WM_CLOSE: {
            std::lock_guard guard(g_lock);
            g_recorded.push_back({message, wParam, lParam});
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

const char* NameOf(UINT message) {
    switch (message) {
        case WM_COMMAND:
            return "WM_COMMAND";
        case WM_HOTKEY:
            return "WM_HOTKEY";
        case WM_CLOSE:
            return "WM_CLOSE";
        case WM_CHAR:
            return "WM_CHAR";
        default:
            return "?";
    }
}

}  // namespace

std::string Describe(const std::vector<Message>& messages) {
    std::ostringstream out;
    if (messages.empty()) out << "(nothing)";
    for (const Message& m : messages) {
        out << "\n  " << NameOf(m.message) << " (0x" << std::hex << m.message << ") wParam 0x"
            << m.wParam << " lParam 0x" << m.lParam << std::dec;
    }
    return out.str();
}

void ShellTest::SetUp() {
    VirtualClockTest::SetUp();
    savedModel_ = platform::CurrentModel();
    platform::DeviceModel model = savedModel_;
    model.screen.width = Screen().cx;
    model.screen.height = Screen().cy;
    platform::SetCurrentModel(model);

    static const bool registered = [] {
        WNDCLASSW cls;
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = u"ShellTestWindow";
        return RegisterClassW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    TestModule();
    {
        std::lock_guard guard(g_lock);
        g_recorded.clear();
    }
    ASSERT_TRUE(platform::Shell::Instance().Start());
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    program_ = CreateThread(nullptr, 0, &ShellTest::ProgramMain, this, 0, &programId_);
    ASSERT_NE(program_, nullptr);
    Settle();
}

DWORD ShellTest::ProgramMain(LPVOID self) {
    auto* test = static_cast<ShellTest*>(self);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before any post
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kRunMessage) {
            (*reinterpret_cast<const std::function<void()>*>(msg.lParam))();
            SetEvent(test->done_);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The windows the test left go with the thread that made them.
    for (HWND hwnd = FindWindowW(u"ShellTestWindow", nullptr); hwnd != nullptr;
         hwnd = FindWindowW(u"ShellTestWindow", nullptr)) {
        DestroyWindow(hwnd);
    }
    return 0;
}

void ShellTest::OnProgram(const std::function<void()>& work) {
    ASSERT_TRUE(PostThreadMessageW(programId_, kRunMessage, 0, reinterpret_cast<LPARAM>(&work)));
    WaitForSingleObject(done_, INFINITE);
}

void ShellTest::Settle() { Sleep(10); }

void ShellTest::TearDown() {
    if (program_ != nullptr) {
        PostThreadMessageW(programId_, WM_QUIT, 0, 0);
        WaitForSingleObject(program_, INFINITE);
        CloseHandle(program_);
    }
    if (done_ != nullptr) CloseHandle(done_);
    platform::Shell::Instance().Stop();
    EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), 0u) << "windows left behind";
    EXPECT_EQ(platform::WindowManager::Instance().HotkeyCount(), 0u) << "hotkeys left behind";
    platform::SetCurrentModel(savedModel_);
    VirtualClockTest::TearDown();
}

void ShellTest::KeyDown(UINT vk) {
    platform::PressKey(vk, true, platform::KeySource::Keypad);
    Settle();
}

void ShellTest::KeyUp(UINT vk) {
    platform::PressKey(vk, false, platform::KeySource::Keypad);
    Settle();
}

void ShellTest::Key(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

HWND ShellTest::MakeWindow(HWND owner, const char16_t* title) {
    HWND hwnd = nullptr;
    OnProgram([&] {
        hwnd = CreateWindowExW(0, u"ShellTestWindow", title, WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), owner,
                               nullptr, nullptr, nullptr);
        SetForegroundWindow(hwnd);
    });
    EXPECT_NE(hwnd, nullptr);
    Settle();
    return hwnd;
}

HWND ShellTest::MakeBar(HWND parent, UINT barId, DWORD flags) {
    SHMENUBARINFO info;
    info.cbSize = SHMENUBARINFO_PHONE_SIZE;
    info.hwndParent = parent;
    info.dwFlags = flags;
    info.nToolBarId = barId;
    info.hInstRes = TestModule();
    BOOL made = FALSE;
    DWORD error = 0;
    OnProgram([&] {
        made = SHCreateMenuBar(&info);
        error = GetLastError();
    });
    EXPECT_TRUE(made) << "bar " << barId << ", error " << error;
    Settle();
    return info.hwndMB;
}

void ShellTest::OverrideBack(HWND bar) {
    LRESULT result = FALSE;
    OnProgram([&] {
        result = SendMessageW(
            bar, SHCMBM_OVERRIDEKEY, VK_TBACK,
            MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    });
    EXPECT_EQ(result, TRUE);
}

std::vector<Message> ShellTest::Take() {
    std::lock_guard guard(g_lock);
    std::vector<Message> taken;
    taken.swap(g_recorded);
    return taken;
}

}  // namespace shell_test
