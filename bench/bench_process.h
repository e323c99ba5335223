// The benchmarks that measure the phone from outside start its commands as processes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench_support {

// Starts `args` (the executable first) with its output thrown away; -1 when it cannot start.
inline pid_t SpawnQuietly(const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Its exit status once it has ended; -1 when it did not end normally.
inline int AwaitExit(pid_t pid) {
    int status = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `args` to its end, quietly; its exit status.
inline int RunQuietly(const std::vector<std::string>& args) {
    return AwaitExit(SpawnQuietly(args));
}

}  // namespace bench_support
