// The window front end under a real X server (Xvfb): the phone's screen in a desktop
// window that answers the PC keyboard. The only test that needs a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "testing/phone_process.h"
#include "testing/temp_dir.h"

// The test's own environment: Spawn hands children a copy without DISPLAY, while Xvfb gets it
// unchanged.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// Starts a program found through PATH, with stdout and stderr both written to `out`, and returns
// its pid, or -1 when it cannot be started. The child's DISPLAY comes only from `env`, so an empty
// `env` gives a child without a display. The caller has to Reap the pid.
pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::string>& env,
            const std::filesystem::path& out) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        // A DISPLAY inherited from the developer's desktop would compete with the one in `env`, or
        // give the headless test a real screen.
        if (std::string_view(*e).starts_with("DISPLAY=")) continue;
        envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    // The pointers are taken only once the string vectors are complete: a later insertion could
    // move the strings and leave argv or envp dangling. The copy `w` is there because data() has
    // to be writable.
    std::vector<char*> argv, envp;
    std::vector<std::string> w = words;
    for (auto& s : w) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so descriptor 1 already points at the file
    // when it is duplicated to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Follows the shell's convention: exit code 3 gives 3, death by SIGKILL (9) gives 128 + 9 =
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Polls `done` every 50 ms and returns true as soon as it holds, false once the limit has passed.
// The deadline is looked at only between calls, so a slow `done` can overrun it.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class WindowFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Xvfb is told the descriptor by number and inherits it, since pipe() does not set
        // close-on-exec.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen",
                                         "0",    "800x700x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawnp(&xvfb_, "Xvfb", nullptr, nullptr, argv.data(), environ), 0)
            << "Xvfb is missing: scripts/setup installs it";
        ::close(fds[1]);
        char number[16] = {};
        // Blocks until Xvfb has written its number. The test's own write end is closed by now, so
        // if Xvfb dies first, read returns 0 and the test fails instead of hanging.
        ASSERT_GT(::read(fds[0], number, sizeof number - 1), 0);
        ::close(fds[0]);
        // Cuts at the newline: "99\n" becomes ":99". The zeroed array, read one byte short of its
        // size, stays terminated.
        display_ = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    void TearDown() override {
        // The pid is still -1 when SetUp failed before the spawn, and kill(-1) would signal every
        // process the user may signal.
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            Reap(xvfb_);
        }
    }
    int XdoTool(const std::vector<std::string>& args) {
        std::vector<std::string> words = {"xdotool"};
        words.insert(words.end(), args.begin(), args.end());
        const pid_t pid = Spawn(words, {"DISPLAY=" + display_}, dir_.path() / "xdotool.out");
        return pid < 0 ? -1 : Reap(pid);
    }
    // An empty string means "not yet": the search did not start, failed or printed nothing. When
    // several windows match, the first id is taken.
    std::string WindowId() {
        std::vector<std::string> words = {"xdotool", "search", "--name", "phone"};
        const auto out = dir_.path() / "search.out";
        const pid_t pid = Spawn(words, {"DISPLAY=" + display_}, out);
        if (pid < 0 || Reap(pid) != 0) return "";
        std::ifstream in(out);
        std::string id;
        in >> id;
        return id;
    }

    testing_support::TempDir dir_;
    pid_t xvfb_ = -1;
    std::string display_;
};

TEST_F(WindowFrontEndTest, TheWindowOpensAndThePcKeyboardIsTheKeypad) {
    const auto events = dir_.path() / "e.log";
    const pid_t phone = Spawn({BuiltExecutable("orlivan").string(), "--device",
                               (dir_.path() / "d").string(), "--events", events.string()},
                              {"DISPLAY=" + display_}, dir_.path() / "phone.out");
    ASSERT_GT(phone, 0);
    std::string window;
    // Under a whole parallel suite the sanitized phone, its window system and its software
    // rasteriser may take many seconds to map: the limit only keeps a broken window from
    // hanging the test.
    ASSERT_TRUE(WaitFor([&] { return !(window = WindowId()).empty(); }, 90s))
        << "no window appeared";
    // Reads the whole event log again on each call and keeps only key-down events, so one press
    // counts once.
    auto pressed = [&] {
        std::vector<unsigned> keys;
        for (const auto& e : EventsOf(ReadEvents(events), "key")) {
            if (!e["up"].get<bool>()) keys.push_back(e["vk"].get<unsigned>());
        }
        return keys;
    };
    // A busy machine may map the window a little after it can be found: the talk key
    // (F3), which nothing here takes, is pressed until the phone hears it, then the keys
    // that count.
    ASSERT_TRUE(WaitFor([&] {
        XdoTool({"windowfocus", "--sync", window});
        XdoTool({"key", "F3"});
        return WaitFor([&] { return !pressed().empty(); }, 1s);
    })) << "the window never took a key";
    // The F3 presses that got through are counted so they can be skipped: after two of them,
    // `typed` starts at the third entry.
    const std::size_t probes = pressed().size();
    ASSERT_EQ(XdoTool({"key", "--delay", "40", "F5", "Down", "Return", "shift+3"}), 0);
    std::vector<unsigned> typed;
    WaitFor([&] {
        const auto all = pressed();
        typed.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(probes, all.size())),
                     all.end());
        return typed.size() >= 4;
    });
    // F5, Down and Return arrive as 112, 40 and 13. Shift+3 arrives as the single key 120, with no
    // entry for Shift itself.
    EXPECT_EQ(typed, (std::vector<unsigned>{112, 40, 13, 120}));

    ::kill(phone, SIGKILL);
    Reap(phone);
}

TEST(HeadlessFrontEndTest, WithoutADisplayThePhoneSaysItRunsHeadless) {
    testing_support::TempDir dir;
    const auto out = dir.path() / "phone.out";
    const pid_t phone = Spawn(
        {BuiltExecutable("orlivan").string(), "--device", (dir.path() / "d").string()}, {}, out);
    ASSERT_GT(phone, 0);
    std::string text;
    // The result is not checked here: the search below fails with the phone's whole output as its
    // message.
    WaitFor([&] {
        std::ifstream in(out);
        text.assign(std::istreambuf_iterator<char>(in), {});
        return text.find("running headless") != std::string::npos;
    });
    ::kill(phone, SIGKILL);
    Reap(phone);
    const auto at = text.find("running headless");
    ASSERT_NE(at, std::string::npos) << text;
    // Steps back to the start of the line holding the phrase; without an earlier newline that is
    // the start of the text. The expected prefix is 21 characters long.
    const auto lineStart = text.rfind('\n', at);
    EXPECT_EQ(text.substr(lineStart == std::string::npos ? 0 : lineStart + 1, 21),
              "orlivan: no display (");
}

}  // namespace
