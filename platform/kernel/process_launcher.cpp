#include "platform/kernel/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/hardware/event_log.h"
#include "platform/kernel/clock.h"

extern char** environ;

namespace platform {

namespace {

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

nlohmann::ordered_json ProcessFields(const char* action, const ProcessLauncher::Launch& launch) {
    nlohmann::ordered_json fields;
    fields["action"] = action;
    fields["path"] = Utf8(launch.phonePath);
    fields["args"] = Utf8(launch.arguments);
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
        for (const auto& added : launch.environment) {
            if (added.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
        }
        if (!replaced) envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), launch.environment.begin(), launch.environment.end());
    std::vector<char*> argv, envp;
    for (const auto& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Clock& clock = Clock::Instance();
    clock.ChildStarted();
    LogEvent("process", ProcessFields("start", launch));
    pid_t pid = 0;
    if (launch.argv.empty() ||
        ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        nlohmann::ordered_json fields = ProcessFields("exit", launch);
        fields["code"] = -1;
        LogEvent("process", fields);
        clock.ChildEnded();
        return false;
    }
    {
        std::lock_guard guard(clock.Lock());
        running_[launch.processId] = true;
    }
    std::thread([this, pid, launch] { Reap(pid, launch); }).detach();
    return true;
}

void ProcessLauncher::Reap(int hostPid, Launch launch) {
    int status = 0;
    while (::waitpid(hostPid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    nlohmann::ordered_json fields = ProcessFields("exit", launch);
    fields["code"] = code;
    LogEvent("process", fields);
    Clock& clock = Clock::Instance();
    {
        std::lock_guard guard(clock.Lock());
        running_[launch.processId] = false;
        exitCodes_[launch.processId] = code;
        clock.Notify();
    }
    clock.ChildEnded();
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
    for (const auto& [id, running] : running_) n += running ? 1 : 0;
    return n;
}

}  // namespace platform
