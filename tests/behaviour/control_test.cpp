// orlivan-ctl seen from outside: a phone running in real time, driven through its socket.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/phone_process.h"
#include "testing/running_phone.h"
#include "testing/temp_dir.h"

// Each ControlTest test gets its own phone process and drives it with orlivan-ctl, or with a bare
// socket where the client itself must misbehave. What happened is judged by exit statuses, output,
// files and the phone's event log. The fixture waits in SetUp until a status command succeeds, so
// test bodies can send commands at once. The last test starts no phone and checks what the tool
// says then.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::BuiltExecutable;
using testing_support::EventsOf;
using testing_support::ReadEvents;
using testing_support::RunProcess;

// Waits, a generous while for a busy machine, until `done()`.
template <class Done>
bool WaitFor(Done done) {
    // The steady clock keeps the limit independent of changes to the system time. The limit is
    // looked at only between calls, so a `done()` that blocks can overrun it.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// A file that does not exist yet reads as "", which lets the follower test poll its output from
// the start.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ControlTest : public ::testing::Test {
protected:
    // The phone listens once its program is up; the status is asked until it answers.
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // phone that does not answer.
        ASSERT_TRUE(phone_.AwaitProgram()) << "the phone never came up";
        ASSERT_TRUE(WaitFor([&] { return Ctl({"status"}).status == 0; }))
            << "the phone never listened";
    }

    fs::path device() const { return dir_.path() / "device"; }
    // Puts the device option before the command, so callers give only the command's own words.
    // `args` is a copy, and the caller's vector stays as it was.
    testing_support::ProcessResult Ctl(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--device", device().string()});
        return RunProcess(BuiltExecutable("orlivan-ctl"), args);
    }
    // The keys that went down on the phone, in order.
    std::vector<unsigned> KeysDown() const {
        std::vector<unsigned> keys;
        // The log is read afresh on each call and covers earlier presses too, so a test must count
        // what it pressed before.
        for (const auto& e : EventsOf(ReadEvents(phone_.events()), "key")) {
            if (!e["up"].get<bool>()) keys.push_back(e["vk"].get<unsigned>());
        }
        return keys;
    }
    // A raw client of the phone's socket.
    int Connect() const {
        const fs::path socket = device() / "run" / "control.sock";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed connect is only
        // recorded. The caller owns the descriptor and closes it.
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    }
    // Reads until the phone closes its end or an error occurs; while the connection stays open and
    // silent, this blocks.
    static std::string Answer(int fd) {
        std::string text;
        char buffer[1024];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

    // Must stay declared before `phone_`, whose initializer uses its path. Members are destroyed
    // in reverse order, so the phone object goes first.
    testing_support::TempDir dir_;
    testing_support::RunningPhone phone_{dir_.path() / "device", dir_.path() / "phone.log"};
};

TEST_F(ControlTest, KeysScreenshotsAndStatusReachTheRunningPhone) {
    struct stat st {};
    ASSERT_EQ(::stat((device() / "run/control.sock").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the socket is the owner's alone";

    const auto key = Ctl({"key", "softright"});
    EXPECT_EQ(key.status, 0) << key.err;
    EXPECT_EQ(key.out, "");
    // The key went down and up before the command returned.
    EXPECT_EQ(KeysDown(), std::vector<unsigned>{113});
    const auto keys = EventsOf(ReadEvents(phone_.events()), "key");
    // Fatal, because `keys[1]` is read next: one press makes two events, down and then up.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[1]["up"].get<bool>());

    const fs::path shot = dir_.path() / "x.png";
    const auto screenshot = Ctl({"screenshot", shot.string()});
    EXPECT_EQ(screenshot.status, 0) << screenshot.err;
    // A PNG file starts with a non-text byte followed by the letters "PNG", hence the offset of 1.
    EXPECT_EQ(Read(shot).substr(1, 3), "PNG");

    const auto status = Ctl({"status"});
    ASSERT_EQ(status.status, 0) << status.err;
    const auto facts = nlohmann::json::parse(status.out);
    for (const char* field : {"time", "foreground", "volume", "radio", "profile", "tray"})
        EXPECT_TRUE(facts.contains(field)) << field << " in " << status.out;
    EXPECT_EQ(facts["radio"], 5);
    EXPECT_EQ(facts["foreground"]["title"], "鸣钟精灵 ");

    // `time` sets the clock as a script's does; the clock runs on from there. (Back in time:
    // a jump forward would make the phone look at what it skipped.)
    ASSERT_EQ(Ctl({"time", "2020-01-02T03:04:05"}).status, 0);
    const auto later = nlohmann::json::parse(Ctl({"status"}).out);
    // Sixteen characters reach to the minute. The seconds are left out because the clock has moved
    // on from :05 by the time the status is asked.
    EXPECT_EQ(later["time"].get<std::string>().substr(0, 16), "2020-01-02T03:04");
}

// The follower runs until it is killed, so it is spawned directly with its output sent to a file
// that can be read meanwhile.
TEST_F(ControlTest, EventsFollowShowsTheLogAsItHappens) {
    const fs::path out = dir_.path() / "follow.out";
    std::vector<std::string> words = {BuiltExecutable("orlivan-ctl").string(), "--device",
                                      device().string(), "events", "--follow"};
    // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    // The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t follower = -1;
    ASSERT_EQ(::posix_spawn(&follower, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The follower may connect a little after it starts: keys are pressed until it shows one.
    const bool shown = WaitFor([&] {
        EXPECT_EQ(Ctl({"key", "5"}).status, 0);
        // Looks for the release, so a whole press has been shown. The text match depends on "vk"
        // and "up" being neighbours, without spaces.
        return Read(out).find("\"vk\":53,\"up\":true") != std::string::npos;
    });
    ::kill(follower, SIGTERM);
    int status = 0;
    ::waitpid(follower, &status, 0);
    // Checked only after the kill and the wait, so that a failure here leaves no follower running.
    ASSERT_TRUE(shown) << Read(out);
    // Each line is an event as the log writes it.
    std::istringstream lines(Read(out));
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(nlohmann::json::parse(line).contains("ev")) << line;
}

TEST_F(ControlTest, BadClientsAndBadCommandsLeaveThePhoneServingTheNext) {
    {  // 10 MB without a line break
        const int fd = Connect();
        const std::string flood(10 * 1024 * 1024, 'x');
        std::size_t sent = 0;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test program. That error is what stops the loop early.
        for (ssize_t n; sent < flood.size() && (n = ::send(fd, flood.data() + sent,
                                                           flood.size() - sent, MSG_NOSIGNAL)) > 0;)
            sent += static_cast<std::size_t>(n);
        EXPECT_LT(sent, flood.size()) << "the phone read all of it";
        ::close(fd);
    }
    {  // gone in the middle of a command
        const int fd = Connect();
        ::send(fd, "key 5", 5, MSG_NOSIGNAL);
        ::close(fd);
    }
    {  // garbage
        const int fd = Connect();
        std::string garbage;
        // Every byte value but 0 and the line break, 254 in all, so the break added afterwards
        // makes exactly one line.
        for (int c = 1; c < 256; ++c)
            if (c != '\n') garbage += static_cast<char>(c);
        garbage += '\n';
        ::send(fd, garbage.data(), garbage.size(), MSG_NOSIGNAL);
        const std::string answer = Answer(fd);
        ::close(fd);
        EXPECT_EQ(answer.substr(0, 7), "error: ") << answer;
        // The first line break is the last character, so the answer is a single line. An empty
        // answer would pass here, since npos equals the wrapped `size() - 1`; the prefix check
        // above catches it.
        EXPECT_EQ(answer.find('\n'), answer.size() - 1) << answer;
    }
    // One refused command with its exit status and its whole error output, compared exactly.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"key", "nosuch"}, 1, "orlivan-ctl: unknown key \"nosuch\"\n"},
        {{"events"}, 1, "orlivan-ctl: events takes --follow\n"},
        {{"quit"}, 1, "orlivan-ctl: quit is for scripts only\n"},
        {{"screenshot", "/no/such/folder/x.png"},
         1,
         "orlivan-ctl: cannot write /no/such/folder/x.png\n"},
        {{"frobnicate"}, 1, "orlivan-ctl: unknown command \"frobnicate\"\n"},
    };
    for (const Case& c : cases) {
        const auto result = Ctl(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0];
        EXPECT_EQ(result.err, c.err);
    }
    const auto status = Ctl({"status"});
    EXPECT_EQ(status.status, 0) << "the phone stopped serving: " << status.err;
    // With WNOHANG, waitpid gives 0 while the child is still running and its pid once it has
    // ended.
    EXPECT_EQ(::waitpid(phone_.pid(), nullptr, WNOHANG), 0) << "the phone ended";
}

// Status 2 sets a missing phone apart from a refused command, which gives 1. The help is asked
// without a device and must still succeed.
TEST(ControlWithoutPhoneTest, NoRunningPhoneIsExitTwo) {
    testing_support::TempDir dir;
    const auto result =
        RunProcess(BuiltExecutable("orlivan-ctl"), {"--device", dir.path().string(), "status"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "orlivan-ctl: no phone is running on " + dir.path().string() + "\n");
    const auto help = RunProcess(BuiltExecutable("orlivan-ctl"), {"help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"key K", "screenshot", "windows", "events --follow", "status"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

}  // namespace
