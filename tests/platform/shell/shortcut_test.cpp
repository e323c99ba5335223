// Shortcuts as programs make and delete them, the shell's folders, and the Start menu of the
// home screen, which lists its folder's shortcuts and starts the one chosen.
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "fileapi.h"
#include "platform/hardware/device_directory.h"
#include "platform/hardware/event_log.h"
#include "platform/kernel/builtin_programs.h"
#include "platform/kernel/shortcut_file.h"
#include "platform/shell/menu_bar_window.h"
#include "platform/shell/startup_folder.h"
#include "shell_test_support.h"
#include "shellapi.h"
#include "testing/phone_process.h"
#include "testing/temp_device.h"
#include "testing/temp_dir.h"

namespace shell_test {
namespace {

// Makes shortcuts with SHCreateShortcut, deletes them with DeleteFileW, and checks the file bytes,
// the last error and the logged events. It also looks up the shell's folders and drives the home
// screen's Start menu with key presses. The fixture puts a Probe.exe on a temporary device, whose
// marker text leads to a registered handler that appends its arguments to g_started. That list is
// shared between the handler and the test, so both go through g_lock.
std::mutex g_lock;
std::vector<std::u16string> g_started;

class ShellShortcutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Opened before any test body runs, so that every shortcut event of the test lands in this
        // test's own log file.
        ASSERT_TRUE(platform::EventLog::Instance().Open(log_.string()));
        {
            // The list is global and outlives a test, so starts recorded by an earlier one are
            // dropped here.
            std::lock_guard guard(g_lock);
            g_started.clear();
        }
        // The handler captures nothing and touches globals alone, so it does not depend on the
        // fixture object that registered it.
        platform::RegisterBuiltinProgram("shortcut-test", [](std::u16string arguments) -> DWORD {
            std::lock_guard guard(g_lock);
            g_started.push_back(arguments);
            return 0;
        });
        Write(windows() / "Probe.exe", platform::ExecutableMarkerText("shortcut-test"));
    }
    void TearDown() override {
        // The log is closed before the fixture's members go, because its file lies in the
        // directory that logDir_ owns.
        platform::EventLog::Instance().Close();
        ShellTest::TearDown();
    }
    std::filesystem::path windows() const { return device_.fs() / "Windows"; }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(file, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, so comparing with the expected text fails instead
    // of throwing.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<nlohmann::json> ShortcutEvents() const {
        return testing_support::EventsOf(testing_support::ReadEvents(log_), "shortcut");
    }
    // Returns a copy made under the lock, so the caller can compare it while the handler is free
    // to append.
    static std::vector<std::u16string> Started() {
        std::lock_guard guard(g_lock);
        return g_started;
    }
    // The strings are taken by value because the call is handed writable pointers. An empty target
    // arrives as a pointer to a terminator, not as null.
    static BOOL Create(std::u16string path, std::u16string target) {
        return SHCreateShortcut(path.data(), target.data());
    }

    testing_support::TempDevice device_;
    testing_support::TempDir logDir_;
    // Initialised from logDir_, so it has to be declared after it.
    std::filesystem::path log_ = logDir_.path() / "events.log";
};

TEST_F(ShellShortcutTest, AShortcutIsMadeOnceAndDeletedWithItsEvents) {
    const std::u16string link = u"\\Windows\\Startup\\Orlivan.lnk";
    const std::u16string target =
        u"\"\\Windows\\StartUp.exe\" \\Program Files\\鸣钟精灵\\Orlivan.exe";
    ASSERT_TRUE(Create(link, target));
    // The number before # is the target's length in characters, not bytes: 22 for the quoted
    // launcher, 1 for the space and 31 for the program's path make 54. In UTF-8 the four Chinese
    // characters take 12 bytes, which would make 62.
    EXPECT_EQ(Read(windows() / "Startup" / "Orlivan.lnk"),
              "54#\"\\Windows\\StartUp.exe\" \\Program Files\\鸣钟精灵\\Orlivan.exe");
    // It is read back as it was written: the launcher with the program as its argument.
    EXPECT_EQ(platform::ParseShortcut(Read(windows() / "Startup" / "Orlivan.lnk")),
              (platform::ShortcutTarget{u"\\Windows\\StartUp.exe",
                                        u"\\Program Files\\鸣钟精灵\\Orlivan.exe"}));

    // An existing shortcut is never rewritten.
    EXPECT_FALSE(Create(link, u"\\Windows\\Other.exe"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(Read(windows() / "Startup" / "Orlivan.lnk").find("StartUp.exe"), std::string::npos);

    ASSERT_TRUE(DeleteFileW(link.c_str()));
    // A file that is no shortcut is deleted without an event; an empty shortcut has no target.
    Write(windows() / "notes.txt", "x");
    ASSERT_TRUE(DeleteFileW(u"\\Windows\\notes.txt"));
    Write(windows() / "Empty.lnk", "");
    ASSERT_TRUE(DeleteFileW(u"\\Windows\\Empty.lnk"));

    const std::vector<nlohmann::json> events = ShortcutEvents();
    // One creation and two deletions. The refused second creation and the deleted notes.txt add
    // nothing.
    ASSERT_EQ(events.size(), 3u);
    const std::string utf8Target =
        "\"\\Windows\\StartUp.exe\" \\Program Files\\鸣钟精灵\\Orlivan.exe";
    EXPECT_EQ(events[0]["action"], "create");
    EXPECT_EQ(events[0]["path"], "\\Windows\\Startup\\Orlivan.lnk");
    EXPECT_EQ(events[0]["target"], utf8Target);
    EXPECT_EQ(events[1]["action"], "delete");
    // The file is gone by the time this is checked, so the target must have been read before the
    // deletion.
    EXPECT_EQ(events[1]["target"], utf8Target);
    EXPECT_EQ(events[2]["path"], "\\Windows\\Empty.lnk");
    EXPECT_TRUE(events[2]["target"].is_null());
}

TEST_F(ShellShortcutTest, WhatCannotBeMadeIsRefusedAndLeavesNoFile) {
    struct Case {
        std::u16string path;
        std::u16string target;
        DWORD error;
    };
    // The second path is an existing folder, which counts as already existing just as a file does.
    // The last path has 9 + 300 + 4 = 313 characters, above MAX_PATH.
    const Case cases[] = {
        {u"\\Missing Folder\\a.lnk", u"\\Windows\\Probe.exe", ERROR_PATH_NOT_FOUND},
        {u"\\Windows\\Startup", u"\\Windows\\Probe.exe", ERROR_ALREADY_EXISTS},
        {u"\\Windows\\Empty target.lnk", u"", ERROR_INVALID_PARAMETER},
        {u"\\Windows\\Long target.lnk", std::u16string(1025, u'x'), ERROR_INVALID_PARAMETER},
        {u"\\Windows\\" + std::u16string(300, u'n') + u".lnk", u"\\x.exe",
         ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Two neighbouring cases expect the same error, so a value left by the first could pass
        // for the second without this reset.
        SetLastError(0);
        EXPECT_FALSE(Create(c.path, c.target));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(windows() / "Empty target.lnk"));
    EXPECT_TRUE(ShortcutEvents().empty());
}

TEST_F(ShellShortcutTest, TheShellsFolders) {
    struct Case {
        int folder;
        const char16_t* path;
    };
    const Case cases[] = {
        {CSIDL_STARTUP, u"\\Windows\\Startup"},
        {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
        {CSIDL_WINDOWS, u"\\Windows"},
    };
    for (const Case& c : cases) {
        WCHAR path[MAX_PATH] = {};
        // FALSE forbids creation, so these three folders must already be on the device.
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.folder, FALSE));
        EXPECT_EQ(std::u16string(path), c.path);
    }
    // A missing folder is made only when asked for.
    std::filesystem::remove_all(windows() / "Startup");
    WCHAR path[MAX_PATH] = {};
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTUP, FALSE));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTUP, TRUE));
    EXPECT_TRUE(std::filesystem::is_directory(windows() / "Startup"));
    // A file where the folder should be is no folder.
    std::filesystem::remove_all(windows() / "Start Menu");
    Write(windows() / "Start Menu", "x");
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTMENU, TRUE));
    // An unsupported folder number fails even when creation is asked for, and it sets the error
    // checked next.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x0005, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ShellShortcutTest, TheStartMenuListsItsShortcutsAndStartsTheOneChosen) {
    const HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
    ASSERT_NE(home, nullptr);
    // Opens the menu with the left soft key and returns its row texts, leaving the menu open. The
    // caller must close it or choose a row before calling again. An empty result means no bar or
    // no open menu, which differs from the placeholder row of an empty folder.
    auto rows = [&] {
        Key(VK_TSOFT1);
        Settle();
        std::vector<std::u16string> texts;
        const std::shared_ptr<platform::SoftKeyBar> bar = platform::KeyBarFor(home);
        if (!bar) return texts;
        if (auto menu = bar->MenuSnapshot())
            for (const auto& entry : menu->entries()) texts.push_back(entry.text);
        return texts;
    };
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"(空)"}));
    Key(VK_TSOFT2);  // "取消"
    Settle();

    const std::filesystem::path menu = windows() / "Start Menu";
    Write(menu / "b 鸣钟精灵.lnk", "\"\\Windows\\Probe.exe\" second");
    Write(menu / "A.lnk", "\"\\Windows\\Probe.exe\" first");
    Write(menu / "readme.txt", "not a shortcut");
    // The rows are sorted by name, not by creation, since "b" was written first. The .lnk ending
    // is dropped and readme.txt is left out. Neither shortcut has a length prefix, and the one
    // chosen below still starts.
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"A", u"b 鸣钟精灵"}));
    // The first row is selected when the menu opens, so one Down reaches the second.
    Key(VK_DOWN);
    Key(VK_TACTION);
    Settle();
    // The handler receives the argument alone, without the quoted program path.
    EXPECT_EQ(Started(), (std::vector<std::u16string>{u"second"}));
}

}  // namespace
}  // namespace shell_test
