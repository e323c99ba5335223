/*
 * Spawns the built orlivan executable as a child and follows it only through the event log it
 * writes. The constructor returns without waiting for the window, so AwaitProgram must come before
 * work that needs it. The destructor kills the child and reaps it.
 */
#include "testing/running_phone.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "testing/phone_process.h"

extern char** environ;

namespace testing_support {

RunningPhone::RunningPhone(const std::filesystem::path& device, const std::filesystem::path& events,
                           const std::vector<std::string>& more)
    : events_(events) {
    std::vector<std::string> words = {BuiltExecutable("orlivan").string(),
                                      "--device",
                                      device.string(),
                                      "--headless",
                                      "--events",
                                      events.string()};
    words.insert(words.end(), more.begin(), more.end());
    std::vector<char*> argv;
    // argv holds pointers into `words`, which must stay unchanged until the spawn has returned.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

RunningPhone::~RunningPhone() {
    // kill with -1 would signal every process it may, so a failed spawn ends here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool RunningPhone::AwaitProgram() const {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        // Each poll reads the whole log again, so a window shown before the call counts too.
        for (const auto& e : EventsOf(ReadEvents(events_), "window")) {
            if (e["action"] == "show" && e["title"] == "鸣钟精灵 ") return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace testing_support
