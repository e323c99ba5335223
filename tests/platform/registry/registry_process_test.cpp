// Several processes on one registry: real processes, killed at the worst moments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "registry_fixture.h"

namespace {

// V0 to V39 are written as one series, so a half-stored series shows up as two different numbers
// among them.
constexpr int kValues = 40;

// Decimal digits are ASCII, so widening each char gives the right UTF-16 unit: 12 becomes u"V12".
std::u16string ValueName(int i) {
    std::u16string name = u"V";
    for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
    return name;
}

// Runs body in a child process with a registry connection of its own; its result is the
// child's exit status.
pid_t Spawn(const std::function<int()>& body) {
    // The session goes before the fork so that the child does not inherit an open connection;
    // SQLite does not allow one to be carried across a fork.
    platform::RegistrySession::Instance().Release();
    const pid_t pid = fork();
    // _exit ends the child right here: it never returns into the test body and runs no static
    // destructors or exit handlers copied from the parent. If fork fails, the caller gets -1,
    // hence the ASSERT_GT on each pid.
    if (pid == 0) _exit(body());
    return pid;
}

// Blocks until the child has ended and reaps it. Death by a signal is reported as a shell does it,
// so SIGKILL (9) gives 137 and cannot be mistaken for the small codes the children return; -1
// means the wait itself failed.
int ExitStatus(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes every value as generation, through one handle closed at the end.
int WriteGeneration(DWORD generation) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        // Each step has its own code, so the exit status of a child tells which call failed: 10
        // opening, 11 setting, 12 closing.
        return 10;
    }
    for (int i = 0; i < kValues; ++i) {
        if (RegSetValueExW(key, ValueName(i).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&generation),
                           sizeof generation) != ERROR_SUCCESS) {
            return 11;
        }
    }
    // The series is committed by the close, so its result decides whether the generation was
    // stored.
    return RegCloseKey(key) == ERROR_SUCCESS ? 0 : 12;
}

class RegistryProcessTest : public RegistryTest {
protected:
    // Every value of the key, which must all be equal; ~0u when they are not.
    DWORD CommonGeneration() {
        HKEY key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
        // V0 is the reference for the other values, which is why the loop starts at 1.
        const DWORD first = GetDword(key, ValueName(0).c_str());
        bool same = true;
        for (int i = 1; i < kValues; ++i) {
            const DWORD value = GetDword(key, ValueName(i).c_str());
            EXPECT_EQ(value, first) << "value " << i;
            same = same && value == first;
        }
        RegCloseKey(key);
        // The tests use small generations, so ~0u cannot pass for a real one and also fails an
        // upper bound.
        return same ? first : ~0u;
    }
};

TEST_F(RegistryProcessTest, AProcessKilledBeforeClosingItsKeyLeavesTheOldImage) {
    // Generation 1 is committed before the child starts; it is the image that must survive.
    ASSERT_EQ(WriteGeneration(1), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = Spawn([&] {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0, nullptr, &key,
                        nullptr);
        const DWORD two = 2;
        for (int i = 0; i < kValues; ++i) {
            RegSetValueExW(key, ValueName(i).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&two), sizeof two);
        }
        // The byte goes out only after all forty values are set, so the kill falls between the
        // last write and the close.
        const char done = 'x';
        if (write(ready[1], &done, 1) != 1) return 1;
        // The child holds its key open until the kill. pause returns after a handled signal, hence
        // the loop.
        for (;;) pause();
    });
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    // 137 proves that the child died by the signal and did not end by itself.
    EXPECT_EQ(ExitStatus(child), 128 + SIGKILL);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(CommonGeneration(), 1u);
}

// What one opening of a key reads is one image, even while another process commits a new
// one; the next opening reads the new image.
TEST_F(RegistryProcessTest, TheValuesOfOneOpeningAreOneImage) {
    ASSERT_EQ(WriteGeneration(1), 0);
    HKEY reader = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    // One value is read before the other process commits and the rest after it, all through the
    // same handle.
    EXPECT_EQ(GetDword(reader, ValueName(0).c_str()), 1u);
    const pid_t writer = Spawn([] { return WriteGeneration(2); });
    ASSERT_GT(writer, 0);
    // The writer must finish while the reader's key is still open. Waiting for it here puts its
    // commit before the reads below.
    ASSERT_EQ(ExitStatus(writer), 0);
    for (int i = 1; i < kValues; ++i) EXPECT_EQ(GetDword(reader, ValueName(i).c_str()), 1u) << i;
    RegCloseKey(reader);
    EXPECT_EQ(CommonGeneration(), 2u);
}

TEST_F(RegistryProcessTest, AProcessKilledWhileCommittingLeavesOneWholeImage) {
    ASSERT_EQ(WriteGeneration(0), 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The start is read back instead of computed, because the round before may have ended one
        // generation above what its child reported.
        const DWORD start = CommonGeneration();
        int commits[2];
        ASSERT_EQ(pipe(commits), 0);
        const pid_t child = Spawn([&] {
            // The loop has no end of its own: the child leaves it only on a failure or by the
            // kill.
            for (DWORD generation = start + 1;; ++generation) {
                const int status = WriteGeneration(generation);
                if (status != 0) return status;
                const char done = 'x';
                // The byte follows a successful close, so each byte in the pipe stands for a
                // finished commit. A kill between the two leaves one commit unreported.
                if (write(commits[1], &done, 1) != 1) return 1;
            }
        });
        ASSERT_GT(child, 0);
        // Kill it somewhere in its next series of writes or in its commit.
        const int wanted = 5 + round * 7;
        // The rounds wait for 5, 12 and 19 commits before they kill the child.
        for (int seen = 0; seen < wanted; ++seen) {
            char byte = 0;
            ASSERT_EQ(read(commits[0], &byte, 1), 1);
        }
        kill(child, SIGKILL);
        EXPECT_EQ(ExitStatus(child), 128 + SIGKILL);
        // Every commit it reported is there, and at most the one it was reporting besides.
        close(commits[1]);
        // Commits made between the last read above and the kill are still in the pipe. With the
        // child dead and the parent's write end closed, read returns 0 once it is drained; an open
        // write end would make it block.
        int reported = wanted;
        char byte = 0;
        while (read(commits[0], &byte, 1) == 1) reported++;
        close(commits[0]);
        const DWORD reached = CommonGeneration();
        // With start 0, five bytes awaited and two more drained, reported is 7 and reached must be
        // 7 or 8. A mixed image comes back as ~0u and fails the upper limit.
        EXPECT_GE(reached, start + static_cast<DWORD>(reported));
        EXPECT_LE(reached, start + static_cast<DWORD>(reported) + 1);
    }
}

TEST_F(RegistryProcessTest, TwoProcessesWriteAtOnceAndNeitherLosesAWrite) {
    constexpr int kSeries = 30;
    // Builds the body of one child. The letter is captured by value, because the call that
    // receives it has returned before the body runs.
    const auto writer = [](char16_t who) {
        return [who] {
            for (int i = 0; i < kSeries; ++i) {
                HKEY key = nullptr;
                if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SoftWare\\Orlivan", 0, nullptr, 0, 0,
                                    nullptr, &key, nullptr) != ERROR_SUCCESS) {
                    return 10;
                }
                // The letter keeps the two sets of names apart, AV0 to AV29 and BV0 to BV29, so a
                // missing value means a lost write.
                std::u16string name(1, who);
                name += ValueName(i);
                const auto value = static_cast<DWORD>(i);
                RegSetValueExW(key, name.c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&value), sizeof value);
                RegSetValueExW(key, u"Last", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                               sizeof value);
                if (RegCloseKey(key) != ERROR_SUCCESS) return 12;
            }
            return 0;
        };
    };
    // The key exists before, so that both only write values.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan"));
    // Both children are started before either is waited for, so that their series can overlap.
    const pid_t a = Spawn(writer(u'A'));
    const pid_t b = Spawn(writer(u'B'));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(ExitStatus(a), 0);
    EXPECT_EQ(ExitStatus(b), 0);

    HKEY key = Create(HKEY_CURRENT_USER, u"SoftWare\\Orlivan");
    for (const char16_t who : {u'A', u'B'}) {
        for (int i = 0; i < kSeries; ++i) {
            std::u16string name(1, who);
            name += ValueName(i);
            EXPECT_EQ(GetDword(key, name.c_str()), static_cast<DWORD>(i));
        }
    }
    // Both processes write this name. Whichever commits last does so in its final pass, so the
    // value is 29 in either order.
    EXPECT_EQ(GetDword(key, u"Last"), static_cast<DWORD>(kSeries - 1));
    RegCloseKey(key);
}

}  // namespace
