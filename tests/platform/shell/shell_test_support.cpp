/*
 * Runs each shell test on two threads: the test thread presses keys and looks at the screen, while
 * a program thread owns the windows, runs their message loop and takes work as posted thread
 * messages. SetUp sets the screen size before it starts the shell, and only then starts the
 * program thread. TearDown ends the program thread first and the shell second, then checks that no
 * window, hotkey or drawing handle is left. The recording procedures put what arrives into one
 * locked list, which Take hands over and empties.
 */
#include "shell_test_support.h"

#include <memory>
#include <sstream>

#include "commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/hardware/current_model.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "sysinfoapi.h"
#include "winbase.h"

namespace shell_test {

namespace {

// Carries a function pointer in lParam. wParam 0 means the function belongs to a caller who is
// waiting for it; any other value means a heap copy that the program thread must delete.
constexpr UINT kRunMessage = WM_APP + 1;

// Guards g_recorded, which the window procedures fill on the program thread and the test thread
// reads and clears.
std::mutex g_lock;
std::vector<Message> g_recorded;

// Returning 0 for WM_CLOSE keeps the window open after recording it; the default handling would
// destroy it, and the test could no longer use its handle.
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

// A control's notification carries the control's handle in lParam, while a command from the soft
// keys has 0 there, so lParam tells the two apart. TRUE ends the handling of a message and FALSE
// leaves it to the dialog's default.
INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // What the dialog's controls notify (the edit box's focus, for one) is not a key.
    if (message == WM_COMMAND && lParam != 0) return TRUE;
    switch (message) {
        case WM_COMMAND:
        case WM_HOTKEY: {
            std::lock_guard guard(g_lock);
            g_recorded.push_back({message, wParam, lParam});
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Where the controls are not registered: an edit box that only knows Back, which is what
// the shell asks of it.
LRESULT CALLBACK BackspaceEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam == VK_BACK) {
        WCHAR text[64] = {};
        const int length = GetWindowTextW(hwnd, text, 64);
        // Takes off the last character, so "abc" becomes "ab". An empty text has nothing to take
        // off, and index -1 must not be written.
        if (length > 0) text[length - 1] = 0;
        SetWindowTextW(hwnd, text);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void EnsureEditClass() {
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, u"Edit", &existing)) return;
    WNDCLASSW cls;
    cls.style = CS_GLOBALCLASS;
    cls.lpfnWndProc = BackspaceEditProc;
    cls.lpszClassName = u"Edit";
    RegisterClassW(&cls);
}

// Describe prints the number beside the name, so a message that gives "?" can still be identified.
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

HICON IconFromRows(const std::vector<const char*>& rows) {
    // The number of rows is also taken as the width, so each row needs at least that many
    // characters.
    const int size = static_cast<int>(rows.size());
    std::vector<BYTE> mask(static_cast<std::size_t>(size) * 2, 0);
    std::vector<DWORD> color(static_cast<std::size_t>(size * size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool on = rows[static_cast<std::size_t>(y)][x] == '#';
            if (on) {
                color[static_cast<std::size_t>(y * size + x)] = 0xFFFFFF;
            } else {
                // A set mask bit makes the pixel see-through. Each row has two bytes with the
                // leftmost pixel in the highest bit: x = 10, y = 3 gives byte 3 * 2 + 1 = 7 and
                // bit 0x80 >> 2 = 0x20.
                mask[static_cast<std::size_t>(y * 2 + x / 8)] |=
                    static_cast<BYTE>(0x80u >> (x % 8));
            }
        }
    }
    ICONINFO info;
    info.fIcon = TRUE;
    info.hbmMask = CreateBitmap(size, size, 1, 1, mask.data());
    info.hbmColor = CreateBitmap(size, size, 1, 32, color.data());
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here, or TearDown would count
    // them as leaked. The icon itself is the caller's to destroy.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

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
    // Counted before the shell starts, so that the count after it has stopped can be compared with
    // it.
    gdiBefore_ = platform::GdiObjectCount();
    savedModel_ = platform::CurrentModel();
    platform::DeviceModel model = savedModel_;
    model.screen.width = Screen().cx;
    model.screen.height = Screen().cy;
    platform::SetCurrentModel(model);

    // Registering the same class twice fails, and SetUp runs for every test, so the static keeps
    // this to once in the process.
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
    // An auto-reset event, not signalled at first: each SetEvent lets one OnProgram wait through
    // and the event is then ready for the next.
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    program_ = CreateThread(nullptr, 0, &ShellTest::ProgramMain, this, 0, &programId_);
    ASSERT_NE(program_, nullptr);
    // Gives the program thread time to create its message queue; a thread message posted before
    // that would be refused.
    Settle();
}

DWORD ShellTest::ProgramMain(LPVOID self) {
    auto* test = static_cast<ShellTest*>(self);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before any post
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Thread messages have no window, so DispatchMessageW would deliver them nowhere; they
        // have to be picked out here.
        if (msg.hwnd == nullptr && msg.message == kRunMessage) {
            if (msg.wParam != 0) {
                // Started without waiting: the work is the thread's to delete.
                std::unique_ptr<std::function<void()>> work(
                    reinterpret_cast<std::function<void()>*>(msg.lParam));
                (*work)();
                continue;
            }
            (*reinterpret_cast<const std::function<void()>*>(msg.lParam))();
            // The function lives with the caller, who goes on as soon as this is signalled, so it
            // must not be touched afterwards.
            SetEvent(test->done_);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The windows the test left go with the thread that made them.
    for (const char16_t* cls : {u"ShellTestWindow", u"Dialog"}) {
        // The search starts afresh after each window, because destroying an owner destroys its
        // owned windows too and handles collected beforehand could be dead.
        for (HWND hwnd = FindWindowW(cls, nullptr); hwnd != nullptr;
             hwnd = FindWindowW(cls, nullptr)) {
            DestroyWindow(hwnd);
        }
    }
    return 0;
}

void ShellTest::OnProgram(const std::function<void()>& work) {
    // Only the address is posted, which is enough because the caller waits. If the post fails,
    // ASSERT_TRUE leaves the function, so the wait is not entered with nobody to end it.
    ASSERT_TRUE(PostThreadMessageW(programId_, kRunMessage, 0, reinterpret_cast<LPARAM>(&work)));
    WaitForSingleObject(done_, INFINITE);
}

void ShellTest::StartOnProgram(std::function<void()> work) {
    // The caller goes on before the work has run, so the thread gets a heap copy. A successful
    // post hands it over; after a failed one it is deleted here.
    auto* copy = new std::function<void()>(std::move(work));
    if (!PostThreadMessageW(programId_, kRunMessage, 1, reinterpret_cast<LPARAM>(copy))) {
        delete copy;
        ADD_FAILURE() << "the program thread takes no work";
    }
}

// Each call moves the virtual clock on by 10 ms, so Key, which settles twice, takes 20 ms of the
// phone's time.
void ShellTest::Settle() { Sleep(10); }

platform::Surface ShellTest::Screenshot() {
    platform::Surface screen;
    platform::ComposePhoneScreen(screen);
    return screen;
}

void ShellTest::TearDown() {
    // TearDown also runs when an assertion stopped SetUp halfway, so the thread and the event may
    // not exist.
    if (program_ != nullptr) {
        // WM_QUIT makes GetMessageW return 0. The thread then destroys the windows left over and
        // ends, which must happen before they are counted and before done_ is closed.
        PostThreadMessageW(programId_, WM_QUIT, 0, 0);
        WaitForSingleObject(program_, INFINITE);
        CloseHandle(program_);
    }
    if (done_ != nullptr) CloseHandle(done_);
    // The shell has windows, hotkeys and drawing objects of its own, so the counts below mean
    // something only after it has stopped.
    platform::Shell::Instance().Stop();
    EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), 0u) << "windows left behind";
    EXPECT_EQ(platform::WindowManager::Instance().HotkeyCount(), 0u) << "hotkeys left behind";
    EXPECT_EQ(platform::GdiObjectCount(), gdiBefore_) << "drawing handles leaked";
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
    // The references to local variables stay valid because OnProgram returns only when the work is
    // done.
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

HWND ShellTest::MakeDialog(HWND owner, const char16_t* title, bool edit, const char16_t* text) {
    HWND dialog = nullptr;
    OnProgram([&] {
        InitCommonControls();
        EnsureEditClass();
        DLGITEMTEMPLATE item;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
        item.x = 10;
        item.y = 10;
        item.cx = 80;
        item.cy = 14;
        item.id = kEditId;
        item.windowClass = u"Edit";
        item.title = u"abc";
        // The template holds at most one item, so a text replaces the edit box prepared above.
        if (text != nullptr) {
            item.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
            item.x = 4;
            item.y = 4;
            item.cx = 92;
            item.cy = 40;
            item.id = 0xFFFF;
            item.windowClass = u"Static";
            item.title = text;
        }
        const bool withItem = edit || text != nullptr;
        DLGTEMPLATE tmpl;
        tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        tmpl.cx = 100;
        tmpl.cy = 100;
        tmpl.pointSize = 9;
        tmpl.typeface = u"System";
        tmpl.items = withItem ? &item : nullptr;
        tmpl.cdit = withItem ? 1 : 0;
        dialog = CreateDialogIndirectParamW(nullptr, &tmpl, owner, RecordingDialogProc, 0);
        // Leaves only the lambda: the program thread still signals that it is done, and the check
        // after it reports the missing dialog.
        if (dialog == nullptr) return;
        SHINITDLGINFO init;
        init.dwMask = SHIDIM_FLAGS;
        init.hDlg = dialog;
        init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
        // Replaces the template's size of 100 by 100 dialog units with the area between the bars.
        SHInitDialog(&init);
        SetWindowTextW(dialog, title);
        SetForegroundWindow(dialog);
        if (edit) SetFocus(GetDlgItem(dialog, kEditId));
    });
    EXPECT_NE(dialog, nullptr);
    Settle();
    return dialog;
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
        // The last error belongs to the thread, so it is read on the program thread, straight
        // after the call it explains.
        error = GetLastError();
    });
    EXPECT_TRUE(made) << "bar " << barId << ", error " << error;
    Settle();
    return info.hwndMB;
}

// Asks the bar to leave Back to the window instead of acting on it. The same two flags fill both
// halves of lParam: one half names the flags to change, the other gives their new values.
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
    // Swapping under the lock takes and clears the list in one step, so a message recorded
    // meanwhile goes into the next Take and is not lost.
    taken.swap(g_recorded);
    return taken;
}

}  // namespace shell_test
