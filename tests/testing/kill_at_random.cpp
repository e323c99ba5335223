/*
 * Runs work in a child process and, except in RunToEnd, can end it with SIGKILL partway, so that a
 * test can examine what an abrupt death leaves behind. KillDuringStep forks and counts a
 * callback's finished steps through a pipe, while the other runners execute a program. The child's
 * end is collected through Status. A seed repeats the chosen delay, but not the exact instruction
 * the child is stopped at.
 */
#include "testing/kill_at_random.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "platform/registry/registry_session.h"

namespace testing_support {

namespace {

// The child is killed some way into a step, not at a step's edge: a busy wait of a random
// length (no sleep: the moment is what is random, not how long the test takes).
void SpinFor(int microseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Gives the exit code, or 128 plus the signal, so a killed child gives 128 + 9 = 137; a failed
// wait gives -1.
int Status(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t Start(const char* const* argv) {
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return child;
}

}  // namespace

// The environment can only raise the count: with 20 given, "500" gives 500, while "5" or text
// without a number leaves 20.
int CrashKills(int count) {
    if (const char* asked = std::getenv("ORLIVAN_CRASH_KILLS")) {
        const int more = std::atoi(asked);
        if (more > count) return more;
    }
    return count;
}

// True only if `after` steps finished and the kill ended the child. With `after` 3, three bytes
// are read and the kill is aimed at the fourth step.
bool KillDuringStep(const std::function<bool()>& step, int after, std::uint32_t seed) {
    int progress[2];
    if (pipe(progress) != 0) return false;
    platform::RegistrySession::Instance().Release();
    const pid_t child = fork();
    if (child == 0) {
        close(progress[0]);
        while (step()) {
            if (write(progress[1], "s", 1) != 1) _exit(3);
        }
        _exit(2);
    }
    // With its own write end left open, the parent would never see the end of the pipe after the
    // child exits.
    close(progress[1]);
    bool running = true;
    for (int done = 0; done < after && running; ++done) {
        char byte = 0;
        running = read(progress[0], &byte, 1) == 1;
    }
    std::mt19937 random(seed);
    if (running) SpinFor(std::uniform_int_distribution<int>(0, 3000)(random));
    // The child has not been waited for, so its pid cannot belong to another process yet, even if
    // it has ended.
    kill(child, SIGKILL);
    close(progress[0]);
    return Status(child) == 128 + SIGKILL && running;
}

int RunToEnd(const char* const* argv) { return Status(Start(argv)); }

int RunAndKill(const char* const* argv, int withinMicroseconds, std::uint32_t seed) {
    const pid_t child = Start(argv);
    std::mt19937 random(seed);
    SpinFor(std::uniform_int_distribution<int>(0, withinMicroseconds)(random));
    kill(child, SIGKILL);
    return Status(child);
}

MarkedRun RunAndKillAfterLine(const char* const* argv, std::string_view mark,
                              int delayMicroseconds) {
    MarkedRun run;
    int output[2];
    if (pipe(output) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(output[0]);
        if (dup2(output[1], STDOUT_FILENO) < 0) _exit(127);
        close(output[1]);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(output[1]);
    // Only whole lines are looked at: the mark may come in two reads.
    std::string pending;
    char buffer[4096];
    while (!run.marked) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            if (std::string_view(pending).substr(0, end).find(mark) != std::string_view::npos) {
                run.marked = true;
                break;
            }
            pending.erase(0, end + 1);
        }
    }
    // Without the mark the child is not killed, and the status is that of its own ending.
    if (run.marked) {
        SpinFor(delayMicroseconds);
        kill(child, SIGKILL);
    }
    close(output[0]);
    run.status = Status(child);
    return run;
}

}  // namespace testing_support
