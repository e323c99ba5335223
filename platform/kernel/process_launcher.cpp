/*
 * Spawns child processes and records their ends in the order they were started. Start builds the
 * argument and environment arrays, counts the child in with the clock, logs it and spawns it; a
 * detached thread then runs Reap, which blocks in waitpid and records the exit through the clock's
 * EndChild. WaitFor and Running read the same maps under the clock's lock.
 */
#include "platform/kernel/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/hardware/event_log.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf_convert.h"

extern char** environ;

namespace platform {

namespace {

nlohmann::ordered_json ProcessFields(const char* action, const ProcessLauncher::Launch& launch) {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    fields["path"] = ToUtf8(launch.phonePath);
    fields["args"] = ToUtf8(launch.arguments);
    fields["pid"] = launch.processId;
    return fields;
}

}  // namespace

ProcessLauncher& ProcessLauncher::Instance() {
    static ProcessLauncher launcher;
    return launcher;
}

bool ProcessLauncher::Start(const Launch& launch) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const char* eq = std::strchr(*e, '=');
        const std::string name(*e, eq != nullptr ? static_cast<std::size_t>(eq - *e) : 0);
        bool replaced = false;
        // An inherited variable is left out when the launch supplies the same name. The comparison
        // includes the "=", so an added "AB=1" does not replace an inherited "A=2".
        for (const auto& added : launch.environment) {
            if (added.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
        }
        if (!replaced) envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), launch.environment.begin(), launch.environment.end());
    std::vector<char*> argv, envp;
    // The arrays point into launch.argv and envStrings, so neither may change before posix_spawn
    // returns.
    for (const auto& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Clock& clock = Clock::Instance();
    // Counted in before the spawn, so the child never runs uncounted; the failure branch takes the
    // count back.
    clock.ChildStarted();
    LogEvent("process", ProcessFields("start", launch));
    pid_t pid = 0;
    if (launch.argv.empty() ||
        ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        // The start is already logged, so a failed spawn gets a matching exit event with code -1.
        nlohmann::ordered_json fields = ProcessFields("exit", launch);
        fields["code"] = -1;
        LogEvent("process", fields);
        clock.ChildEnded();
        return false;
    }
    {
        // Recorded before the reaping thread exists, because Reap reads the front of unended_ and
        // needs this child in it.
        std::lock_guard guard(clock.Lock());
        running_[launch.processId] = true;
        unended_.push_back(launch.processId);
    }
    // The thread takes its own copy of launch, since Start returns while the child still runs.
    std::thread([this, pid, launch] { Reap(pid, launch); }).detach();
    return true;
}

void ProcessLauncher::Reap(int hostPid, Launch launch) {
    int status = 0;
    while (::waitpid(hostPid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal becomes 128 plus its number: signal 9 gives 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // True only for the oldest child not yet counted out. If A started before B and B exits first,
    // B's end waits for pop_front to remove A.
    Clock::Instance().EndChild([&] { return unended_.front() == launch.processId; },
                               [&] {
                                   nlohmann::ordered_json fields = ProcessFields("exit", launch);
                                   fields["code"] = code;
                                   LogEvent("process", fields);
                                   running_[launch.processId] = false;
                                   exitCodes_[launch.processId] = code;
                                   unended_.pop_front();
                                   ended_.push_back(launch.processId);
                                   // The 65th end pushes out the oldest, and WaitFor then answers
                                   // -1 for that process.
                                   if (ended_.size() > kEndsKept) {
                                       running_.erase(ended_.front());
                                       exitCodes_.erase(ended_.front());
                                       ended_.pop_front();
                                   }
                               });
}

int ProcessLauncher::WaitFor(DWORD processId) {
    Clock& clock = Clock::Instance();
    std::unique_lock lock(clock.Lock());
    if (running_.find(processId) == running_.end()) return -1;
    clock.Wait(
        lock, [&] { return !running_[processId]; }, std::nullopt);
    return exitCodes_[processId];
}

int ProcessLauncher::Running() const {
    std::lock_guard guard(Clock::Instance().Lock());
    int n = 0;
    // Ended processes stay in the map as false, so its size would count too many.
    for (const auto& [id, running] : running_) n += running ? 1 : 0;
    return n;
}

}  // namespace platform
