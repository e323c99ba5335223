// What a booting phone starts: the shortcuts and program files of \Windows\Startup.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hardware/device_directory.h"
#include "platform/kernel/builtin_programs.h"
#include "platform/shell/startup_folder.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

using platform::ParseShortcut;
using platform::ShortcutTarget;

// ParseShortcut gets the raw bytes of a shortcut and returns the target and its arguments, or
// nullopt where no target can be read.
TEST(ShortcutTest, TheTargetAndItsArguments) {
    struct Case {
        std::string contents;
        std::optional<ShortcutTarget> target;
    };
    // In "16#\Windows\a.exe Hide" the 16 characters after the # are the 14 of the path, a blank
    // and the H, so the arguments are cut to "H"; 15 ends at the blank and leaves none. A missing
    // count or one too long for an integer is treated like one beyond the line. The UTF-16 case
    // passes its length of 14 (a 2-byte mark and six 2-byte characters) because the zero bytes
    // would otherwise end the string. Only the first line counts, so a leading line end means no
    // target.
    const Case cases[] = {
        // As the options dialog makes the autostart shortcut: the launcher, quoted, and the
        // program's path as its argument.
        {"57#\"\\Windows\\StartUp.exe\" \\Program Files\\鸣钟精灵\\Orlivan.exe",
         ShortcutTarget{u"\\Windows\\StartUp.exe", u"\\Program Files\\鸣钟精灵\\Orlivan.exe"}},
        {"34#\"\\Program Files\\鸣钟精灵\\Orlivan.exe\"\r\n",
         ShortcutTarget{u"\\Program Files\\鸣钟精灵\\Orlivan.exe", u""}},
        {"\"\\Windows\\a.exe\"   Hide  ", ShortcutTarget{u"\\Windows\\a.exe", u"Hide"}},
        // The count ends the target; a count beyond the line takes it whole.
        {"16#\\Windows\\a.exe Hide", ShortcutTarget{u"\\Windows\\a.exe", u"H"}},
        {"15#\\Windows\\a.exe junk", ShortcutTarget{u"\\Windows\\a.exe", u""}},
        {"99#\\Windows\\a.exe", ShortcutTarget{u"\\Windows\\a.exe", u""}},
        {"#\\Windows\\a.exe", ShortcutTarget{u"\\Windows\\a.exe", u""}},
        {"99999999999999999999999#\\Windows\\a.exe", ShortcutTarget{u"\\Windows\\a.exe", u""}},
        // An unquoted path is split at its first blank unless the whole names a file.
        {"\\Windows\\a.exe Hide", ShortcutTarget{u"\\Windows\\a.exe", u"Hide"}},
        {"\xEF\xBB\xBF\"\\Windows\\a.exe\"", ShortcutTarget{u"\\Windows\\a.exe", u""}},
        {std::string("\xFF\xFE\"\0\\\0W\0\"\0 \0x\0", 14), ShortcutTarget{u"\\W", u"x"}},
        {"", std::nullopt},
        {"12#", std::nullopt},
        {"\"\\Windows\\a.exe", std::nullopt},
        {"\"\" Hide", std::nullopt},
        {"\r\n\"\\Windows\\a.exe\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        EXPECT_EQ(ParseShortcut(c.contents), c.target);
    }
}

// Each test writes files into the startup folder, calls RunStartupFolder and reads back through
// Started() the arguments with which the registered program was run.
class StartupFolderTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        {
            std::lock_guard guard(g_lock);
            // The list is static and outlives a single test, so what earlier tests started has to
            // go first.
            g_started.clear();
        }
        // A program of the phone that notes how it was started.
        platform::RegisterBuiltinProgram("startup-test", [](std::u16string arguments) -> DWORD {
            // Runs on the thread of the started program, hence the lock around the shared list.
            std::lock_guard guard(g_lock);
            g_started.push_back(arguments);
            return 0;
        });
        startup_ = device_.fs() / "Windows" / "Startup";
        // The marker text carries the name registered above; that ties the file to the program, so
        // that starting Probe.exe runs the lambda.
        Write(device_.fs() / "Windows" / "Probe.exe",
              platform::ExecutableMarkerText("startup-test"));
        // The blank in this name lets a test tell whether a line is tried as a whole before it is
        // split.
        Write(device_.fs() / "Windows" / "Program Files.exe",
              platform::ExecutableMarkerText("startup-test"));
    }
    // Binary mode keeps line ends and bytes as given. The stream is a temporary, so the file is
    // written and closed when the statement ends, before anything reads it.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::vector<std::u16string> Started() {
        // The wait must come before the lock: a program that starts meanwhile needs the same lock
        // to add its line.
        Sleep(10);  // the programs run on threads of their own
        std::lock_guard guard(g_lock);
        return g_started;
    }

    // Static so that the lambda in SetUp, which captures nothing, can reach them.
    static std::mutex g_lock;
    static std::vector<std::u16string> g_started;
    testing_support::TempDevice device_;
    std::filesystem::path startup_;
};

std::mutex StartupFolderTest::g_lock;
std::vector<std::u16string> StartupFolderTest::g_started;

TEST_F(StartupFolderTest, EverythingStartsInTheOrderOfTheNames) {
    Write(startup_ / "b.lnk", "\"\\Windows\\Probe.exe\" second");
    // The count of 26 is exact: 20 characters for the quoted path, a blank and the 5 of "first".
    // Written second and in capitals, the file must still start before b.lnk, so neither the order
    // of creation nor the case of the letters decides.
    Write(startup_ / "A.LNK", "26#\"\\Windows\\Probe.exe\" first");
    Write(startup_ / "c.exe", platform::ExecutableMarkerText("startup-test"));
    // The whole line names a file, blank and all.
    Write(startup_ / "d.lnk", "\\Windows\\Program Files.exe");
    // Only the first blank splits the line; the one between the two words stays in the arguments.
    Write(startup_ / "e.lnk", "\\Windows\\Probe.exe fifth word");
    EXPECT_EQ(platform::RunStartupFolder(), 5);
    EXPECT_EQ(Started(),
              (std::vector<std::u16string>{u"first", u"second", u"", u"", u"fifth word"}));
}

TEST_F(StartupFolderTest, WhatCannotStartIsPassedOver) {
    Write(startup_ / "1.lnk", "\"\\Windows\\Missing.exe\"");
    Write(startup_ / "2.lnk", "");
    Write(startup_ / "3.txt", "notes");
    // A folder whose name ends like a shortcut, so the name alone must not be enough.
    std::filesystem::create_directory(startup_ / "4 folder.lnk");
    Write(startup_ / "5.lnk", std::string(5000, 'x'));
    Write(startup_ / "6.lnk", "\"\\Windows\\Probe.exe\" last");
    // The result counts the programs started, not the entries seen: one of six here. The entry
    // that works comes last, which shows that the failures before it do not end the run.
    EXPECT_EQ(platform::RunStartupFolder(), 1);
    EXPECT_EQ(Started(), (std::vector<std::u16string>{u"last"}));
}

TEST_F(StartupFolderTest, AnEmptyOrMissingFolderStartsNothing) {
    EXPECT_EQ(platform::RunStartupFolder(), 0);
    // This form of remove deletes a folder only when it is empty, as it still is after the first
    // run.
    std::filesystem::remove(startup_);
    EXPECT_EQ(platform::RunStartupFolder(), 0);
}

}  // namespace
