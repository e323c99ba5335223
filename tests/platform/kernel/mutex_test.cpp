/*
 * Checks named and unnamed mutexes made through the Windows-style calls, within one process and
 * between two. Creation reports through the last error whether a name was new, so the tests read
 * GetLastError right after CreateMutexW, before another call can change it. A forked child stands
 * in for a second program. The fixture points the device paths at a temporary folder and checks
 * that no handle is left open.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/kernel/device_paths.h"
#include "platform/kernel/handle_table.h"
#include "testing/temp_dir.h"
#include "testing/virtual_clock.h"
#include "winbase.h"

namespace {

class MutexTest : public testing_support::VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        // Set before a test creates its first mutex, so its device files lie in a fresh folder and
        // not in one shared with another run.
        platform::SetDevicePaths(
            {dir_.path(), dir_.path() / "fs", dir_.path() / "run", dir_.path() / "registry.db"});
        handlesBefore_ = platform::HandleTable::Instance().Count();
    }
    void TearDown() override {
        EXPECT_EQ(platform::HandleTable::Instance().Count(), handlesBefore_) << "leaked handles";
        // Dropped before dir_ is destroyed, so the paths do not outlive the folder they name.
        platform::SetDevicePaths({});
        VirtualClockTest::TearDown();
    }

    // Starts a process that holds the named mutex until it is told to end; returns its pid
    // once it holds it.
    pid_t StartHolder(const char16_t* name) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // The child makes its mutex after the fork, so the handle is its own and not one inherited
        // from the parent.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            // FALSE means the child does not own the mutex. It keeps the name alive just by having
            // a handle open.
            HANDLE h = CreateMutexW(nullptr, FALSE, name);
            // '1' also requires that the name was new; finding it already in existence would give
            // '0'.
            const char ok = (h != nullptr && GetLastError() == ERROR_SUCCESS) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char ok = 0;
        // Blocks until the child has made its mutex. The parent has closed its own write end, so a
        // child that dies early gives a read of 0 bytes instead of a hang.
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, '1');
        ::close(ready[0]);
        // The child waits in pause(), so the caller has to kill it and collect it with waitpid.
        return pid;
    }

    testing_support::TempDir dir_;
    std::size_t handlesBefore_ = 0;
};

TEST_F(MutexTest, ANameExistsWhileAnyHandleToItIsOpen) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Orlivan");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Orlivan");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Object names are case-sensitive.
    HANDLE other = CreateMutexW(nullptr, FALSE, u"orlivan");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(other);
    CloseHandle(second);
    CloseHandle(first);
    // With the last handle closed the name is gone, so this creates a new mutex and reports
    // success.
    HANDLE again = CreateMutexW(nullptr, FALSE, u"Orlivan");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(again);
}

TEST_F(MutexTest, AnotherProcessSeesTheNameUntilItsHolderDies) {
    const pid_t holder = StartHolder(u"Orlivan");
    HANDLE mine = CreateMutexW(nullptr, FALSE, u"Orlivan");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mine);

    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    // Two things must come first: closing this process's own handle, which would keep the name
    // alive, and waitpid, which makes sure the killed process has ended.
    mine = CreateMutexW(nullptr, FALSE, u"Orlivan");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(mine);
}

TEST_F(MutexTest, OwnershipIsRecursiveAndOnlyTheOwnerReleases) {
    // Created owned, so the count starts at 1 and the wait raises it to 2. Two releases bring it
    // to 0, and the third fails because nobody owns the mutex any more.
    HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    CloseHandle(m);
}

TEST_F(MutexTest, BadHandlesFailCleanly) {
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x12345678));
    EXPECT_FALSE(CloseHandle(bogus));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(bogus));
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    // The handle is valid here, so SetEvent has to check the kind of object and not just whether
    // the handle exists.
    EXPECT_FALSE(SetEvent(m)) << "a mutex is not an event";
    CloseHandle(m);
}

}  // namespace
