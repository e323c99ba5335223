/*
 * Checks that ShellExecuteEx finds a program by its phone path, starts it as a process and reports
 * a refusal through both hInstApp and the last error. The fixture puts a small shell in the
 * program's place, so the exit code that WaitFor reads back proves that the parameters arrived.
 * The launch settings hold a plain pointer to the fixture's session, so they are set once the
 * session exists and cleared before it goes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/hardware/device_directory.h"
#include "platform/kernel/device_session.h"
#include "platform/kernel/process_launcher.h"
#include "platform/kernel/program_launch.h"
#include "testing/temp_device.h"
#include "testing/virtual_clock.h"
#include "windows.h"

namespace {

class ShellExecuteTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        session_ = platform::DeviceSession::Join(device_.root() / "run");
        // The "program" is a shell that ends with the code its first word gives.
        platform::SetProgramLaunchSettings({"/bin/sh", {"-c", "exit \"$0\""}, session_.get()});
    }
    void TearDown() override {
        platform::SetProgramLaunchSettings({});
        VirtualClockTest::TearDown();
    }

    static SHELLEXECUTEINFO Info(LPCWSTR file, LPCWSTR parameters) {
        SHELLEXECUTEINFO info{};
        info.cbSize = 60;
        info.lpVerb = u"Open";
        info.lpFile = file;
        info.lpParameters = parameters;
        info.lpDirectory = u"\\";
        return info;
    }

    // Declared before session_ and so destroyed after it: the folder the session joined is still
    // there while the session ends.
    testing_support::TempDevice device_;
    std::unique_ptr<platform::DeviceSession> session_;
};

// After sh -c and its script, the next word becomes $0, so the parameter 7 runs as exit 7.
TEST_F(ShellExecuteTest, TheProgramFileStartsTheProgramWithItsWords) {
    SHELLEXECUTEINFO info = Info(u"\\program files\\鸣钟精灵\\ORLIVAN.EXE", u"7");
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_GT(reinterpret_cast<ULONG_PTR>(info.hInstApp), 32u);
    EXPECT_EQ(info.hProcess, nullptr);
    // The first process of this session was the launcher's: the program is the next.
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(1001), 7);
}

// The same program as above in other letter case and with forward slashes, so the lookup must
// accept both.
TEST_F(ShellExecuteTest, ARelativePathIsLookedUpFromTheFolderGiven) {
    SHELLEXECUTEINFO info = Info(u"Program Files/鸣钟精灵/Orlivan.exe", u"0");
    EXPECT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(platform::ProcessLauncher::Instance().WaitFor(1001), 0);
}

TEST_F(ShellExecuteTest, WhatIsNoProgramOfThePhoneDoesNotStart) {
    std::ofstream(device_.fs() / "Windows" / "notes.exe") << "MZ not really";
    std::filesystem::create_directories(device_.fs() / "Windows" / "folder.exe");
    struct Case {
        LPCWSTR file;
        ULONG_PTR code;
        DWORD error;
    };
    // The code in hInstApp is coarser than the last error: a missing file and a missing folder
    // both give 2, and only GetLastError tells them apart.
    const Case cases[] = {
        {u"\\Windows\\Missing.exe", 2, ERROR_FILE_NOT_FOUND},
        {u"\\Nowhere\\Orlivan.exe", 2, ERROR_PATH_NOT_FOUND},
        {u"\\Windows\\notes.exe", 31, ERROR_BAD_FORMAT},
        {u"\\Windows\\folder.exe", 5, ERROR_ACCESS_DENIED},
        {u"\\..\\..\\bin\\sh", 2, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SHELLEXECUTEINFO info = Info(c.file, nullptr);
        EXPECT_FALSE(ShellExecuteEx(&info));
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(info.hInstApp), c.code);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // None of the refused starts may leave a process behind.
    EXPECT_EQ(platform::ProcessLauncher::Instance().Running(), 0);
    SHELLEXECUTEINFO bad = Info(u"\\Windows\\x.exe", nullptr);
    bad.cbSize = 12;
    EXPECT_FALSE(ShellExecuteEx(&bad));
    EXPECT_FALSE(ShellExecuteEx(nullptr));
}

}  // namespace
