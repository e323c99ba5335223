/*
 * Builds a phone in virtual time and lets a test drive dialogs that run on a separate program
 * thread. SetUp puts the screen size, control classes and resources in place before it starts the
 * shell and then the program thread; TearDown stops the two in reverse order. In between, work is
 * posted to the program thread while the test thread presses keys, looks for windows and takes
 * screenshots, with a Settle around these steps so the phone can catch up.
 */
#include "tests/dialogs/dialogs_fixture.h"

#include "app/app_helpers.h"
#include "commctrl.h"
#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"
#include "platform/hardware/current_model.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/resource_registry.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_chrome.h"
#include "platform/user/keyboard.h"
#include "platform/user/window_manager.h"
#include "resources/program_resources.h"
#include "testing/golden_image.h"

namespace dialogs_test {

void DialogsTest::SetUp() {
    VirtualClockTest::SetUp();
    device_ = std::make_unique<testing_support::TempDevice>();
    // Only the screen size differs from the current model, and it has to be set before the shell
    // starts.
    platform::DeviceModel model = platform::CurrentModel();
    model.screen.width = Screen().cx;
    model.screen.height = Screen().cy;
    platform::SetCurrentModel(model);
    platform::RegisterControlClasses();
    platform::RegisterModuleResources(platform::ProgramInstance(), &orlivan::ProgramResources());
    savedInstance_ = g_hInstance;
    g_hInstance = platform::ProgramInstance();
    ASSERT_TRUE(platform::Shell::Instance().Start());
    ASSERT_TRUE(program_.Start());
    Settle();
}

void DialogsTest::TearDown() {
    program_.Stop();
    platform::Shell::Instance().Stop();
    // Counted after both stops, so a dialog that a test forgot to close fails here.
    EXPECT_EQ(platform::WindowManager::Instance().WindowCount(), 0u) << "windows left behind";
    g_hInstance = savedInstance_;
    device_.reset();
    VirtualClockTest::TearDown();
}

// Returns while `work` may still run, so locals it captures by reference must live until
// WaitProgram returns.
void DialogsTest::StartOnProgram(std::function<void()> work) {
    ASSERT_TRUE(program_.Post(std::move(work)));
}

void DialogsTest::WaitProgram() { program_.Wait(); }

void DialogsTest::OnProgram(const std::function<void()>& work) {
    StartOnProgram(work);
    WaitProgram();
}

void DialogsTest::Settle() { Sleep(10); }

HWND DialogsTest::WaitForDialog(const char16_t* title) {
    // A hundred tries of 10 ms give a window about one second of phone time to appear.
    for (int i = 0; i < 100; ++i) {
        HWND hwnd = FindWindowW(u"Dialog", title);
        if (hwnd != nullptr && IsWindowVisible(hwnd)) {
            Settle();
            return hwnd;
        }
        Settle();
    }
    return nullptr;
}

void DialogsTest::Key(UINT vk) {
    platform::PressKey(vk, true, platform::KeySource::Keypad);
    // The press is handled before the release is sent.
    Settle();
    platform::PressKey(vk, false, platform::KeySource::Keypad);
    Settle();
}

platform::Surface DialogsTest::Screenshot() {
    Settle();
    platform::Surface screen;
    platform::ComposePhoneScreen(screen);
    return screen;
}

std::filesystem::path DialogsTest::Golden(const std::string& name) {
    return testing_support::SourceTestPath("dialogs/golden/" + name + ".png");
}

std::u16string ItemText(HWND list, int row, int column) {
    WCHAR text[260] = {};
    LVITEMW item;
    // The row travels in wParam, so only the column and the buffer are filled in.
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

int ItemImage(HWND list, int row) {
    LVITEMW item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

int SelectedRow(HWND list) {
    // Starting from -1 includes row 0 in the search; the result is -1 when no row is selected.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         static_cast<LPARAM>(LVNI_SELECTED)));
}

}  // namespace dialogs_test
